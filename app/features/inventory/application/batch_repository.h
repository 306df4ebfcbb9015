#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the batch repository: it holds what the entry point gives it until the repository
// proper is built, and has no operations yet.
class BatchRepository : public PermissionEnforcement {
public:
    BatchRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    BatchRepository(const BatchRepository&) = delete;
    BatchRepository& operator=(const BatchRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
