#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "features/inventory/domain/batch_expiry_audit_summary.h"
#include "features/inventory/domain/create_batch_command.h"
#include "features/inventory/domain/product_batch_record.h"
#include "features/inventory/domain/write_off_batch_command.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <memory>
#include <utility>
#include <vector>

namespace quillo {

// Batches with their expiry dates, beside the stock ledger: receiving a batch moves no stock; a
// write-off, a sale and a transfer dispatch draw batches down earliest expiry first, all through
// the one draw-down below. Writes run the access guard first; reads are never guarded.
class BatchRepository : public PermissionEnforcement {
public:
    // Units taken from each batch, in the order the batches were drawn.
    using Drawn = std::vector<std::pair<QString, qint64>>;

    BatchRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    BatchRepository(const BatchRepository&) = delete;
    BatchRepository& operator=(const BatchRepository&) = delete;

    // Earliest expiry first; all batches, or only those with units remaining.
    Stream<std::vector<ProductBatchRecord>> watchBatches(bool activeOnly) const;
    QFuture<std::vector<ProductBatchRecord>> getBatchesForProduct(const QString& productId) const;
    QCoro::Task<ProductBatchRecord> createBatch(CreateBatchCommand command);
    QCoro::Task<> writeOffExpiredBatch(WriteOffBatchCommand command);
    QFuture<Drawn> depleteBatchStock(const QString& productId, qint64 quantity) const;
    QFuture<BatchExpiryAuditSummary> getExpiryAuditSummary() const;

    // Synchronous cores: they join the caller's transaction. The draw-down takes what there is
    // when the batches hold less than asked, and writes no movement: the caller owns the ledger.
    static std::vector<ProductBatchRecord> batchesForProduct(Conn& conn, const QString& productId);
    static Drawn depleteBatchStock(Conn& conn, const QString& productId, qint64 quantity);

private:
    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
