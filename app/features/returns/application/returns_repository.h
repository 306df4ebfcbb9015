#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the returns repository: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class ReturnsRepository : public PermissionEnforcement {
public:
    ReturnsRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    ReturnsRepository(const ReturnsRepository&) = delete;
    ReturnsRepository& operator=(const ReturnsRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
