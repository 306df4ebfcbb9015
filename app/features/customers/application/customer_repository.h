#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the customer repository: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class CustomerRepository : public PermissionEnforcement {
public:
    CustomerRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    CustomerRepository(const CustomerRepository&) = delete;
    CustomerRepository& operator=(const CustomerRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
