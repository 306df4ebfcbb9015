#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the stock ledger's repository: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class InventoryRepository : public PermissionEnforcement {
public:
    InventoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    InventoryRepository(const InventoryRepository&) = delete;
    InventoryRepository& operator=(const InventoryRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
