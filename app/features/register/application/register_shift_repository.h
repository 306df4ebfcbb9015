#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the register-shift repository: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class RegisterShiftRepository : public PermissionEnforcement {
public:
    RegisterShiftRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    RegisterShiftRepository(const RegisterShiftRepository&) = delete;
    RegisterShiftRepository& operator=(const RegisterShiftRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
