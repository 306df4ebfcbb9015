#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the repository of parked carts: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class HoldCartRepository : public PermissionEnforcement {
public:
    HoldCartRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    HoldCartRepository(const HoldCartRepository&) = delete;
    HoldCartRepository& operator=(const HoldCartRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
