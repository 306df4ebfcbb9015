#include "features/purchasing/application/purchasing_repository.h"

namespace quillo {

PurchasingRepository::PurchasingRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
