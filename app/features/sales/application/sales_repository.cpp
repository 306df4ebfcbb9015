#include "features/sales/application/sales_repository.h"

namespace quillo {

SalesRepository::SalesRepository(AppDatabase& database) : database_(&database) {}

}  // namespace quillo
