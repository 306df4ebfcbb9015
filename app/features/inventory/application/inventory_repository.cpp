#include "features/inventory/application/inventory_repository.h"

namespace quillo {

InventoryRepository::InventoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                         std::shared_ptr<const Clock> clock)
    : database_(&database), ids_(std::move(ids)), clock_(std::move(clock)) {}

}  // namespace quillo
