#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the catalogue's category repository: it holds what the entry point gives it until
// the repository proper is built, and has no operations yet.
class CategoryRepository : public PermissionEnforcement {
public:
    CategoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    CategoryRepository(const CategoryRepository&) = delete;
    CategoryRepository& operator=(const CategoryRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
