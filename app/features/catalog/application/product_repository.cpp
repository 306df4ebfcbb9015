#include "features/catalog/application/product_repository.h"

namespace quillo {

ProductRepository::ProductRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
