#include "features/inventory/application/batch_repository.h"

namespace quillo {

BatchRepository::BatchRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                 std::shared_ptr<const Clock> clock)
    : database_(&database), ids_(std::move(ids)), clock_(std::move(clock)) {}

}  // namespace quillo
