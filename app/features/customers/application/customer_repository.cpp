#include "features/customers/application/customer_repository.h"

namespace quillo {

CustomerRepository::CustomerRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
