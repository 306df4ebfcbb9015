#include "features/inventory/application/batch_repository.h"

namespace quillo {

BatchRepository::BatchRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
