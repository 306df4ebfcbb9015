#include "features/returns/application/returns_repository.h"

namespace quillo {

ReturnsRepository::ReturnsRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
