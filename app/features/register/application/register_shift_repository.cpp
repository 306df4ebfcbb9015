#include "features/register/application/register_shift_repository.h"

namespace quillo {

RegisterShiftRepository::RegisterShiftRepository(AppDatabase& database,
                                                 std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
