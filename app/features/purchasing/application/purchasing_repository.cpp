#include "features/purchasing/application/purchasing_repository.h"

namespace quillo {

PurchasingRepository::PurchasingRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                           std::shared_ptr<const Clock> clock)
    : database_(&database), ids_(std::move(ids)), clock_(std::move(clock)) {}

}  // namespace quillo
