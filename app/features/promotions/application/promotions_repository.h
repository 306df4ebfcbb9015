#pragma once

#include "core/domain/id_generator.h"
#include "features/auth/application/permission_enforcement.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the promotions repository: it holds what the entry point gives it until the
// repository proper is built, and has no operations yet.
class PromotionsRepository : public PermissionEnforcement {
public:
    PromotionsRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    PromotionsRepository(const PromotionsRepository&) = delete;
    PromotionsRepository& operator=(const PromotionsRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
