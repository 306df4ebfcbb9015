#include "features/checkout/application/checkout_repository.h"

namespace quillo {

CheckoutRepository::CheckoutRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
