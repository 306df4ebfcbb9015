#pragma once

#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;
class BatchRepository;

// Placeholder for the branch-transfer repository: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class TransfersRepository : public PermissionEnforcement {
public:
    TransfersRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                        BatchRepository& batches);
    TransfersRepository(const TransfersRepository&) = delete;
    TransfersRepository& operator=(const TransfersRepository&) = delete;

    AppDatabase& database() const { return *database_; }
    BatchRepository& batches() const { return *batches_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
    BatchRepository* batches_;
};

}  // namespace quillo
