#include "features/inventory/application/inventory_repository.h"

namespace quillo {

InventoryRepository::InventoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
