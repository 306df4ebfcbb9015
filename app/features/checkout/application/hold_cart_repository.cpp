#include "features/checkout/application/hold_cart_repository.h"

namespace quillo {

HoldCartRepository::HoldCartRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
