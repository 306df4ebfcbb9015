#pragma once

#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the stock ledger's repository: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class InventoryRepository : public PermissionEnforcement {
public:
    InventoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    InventoryRepository(const InventoryRepository&) = delete;
    InventoryRepository& operator=(const InventoryRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
