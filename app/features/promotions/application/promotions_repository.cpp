#include "features/promotions/application/promotions_repository.h"

namespace quillo {

PromotionsRepository::PromotionsRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids)
    : database_(&database), ids_(std::move(ids)) {}

}  // namespace quillo
