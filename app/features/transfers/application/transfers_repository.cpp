#include "features/transfers/application/transfers_repository.h"

namespace quillo {

TransfersRepository::TransfersRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                                         BatchRepository& batches)
    : database_(&database), ids_(std::move(ids)), batches_(&batches) {}

}  // namespace quillo
