#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the repository that stores sales: it holds what the entry point gives it until
// the repository proper is built, and has no operations yet.
class CheckoutRepository : public PermissionEnforcement {
public:
    CheckoutRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    CheckoutRepository(const CheckoutRepository&) = delete;
    CheckoutRepository& operator=(const CheckoutRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
