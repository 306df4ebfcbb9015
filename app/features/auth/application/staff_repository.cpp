#include "features/auth/application/staff_repository.h"

namespace quillo {

StaffRepository::StaffRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
