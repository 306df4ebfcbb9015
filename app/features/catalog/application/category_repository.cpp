#include "features/catalog/application/category_repository.h"

namespace quillo {

CategoryRepository::CategoryRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
