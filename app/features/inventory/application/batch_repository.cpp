/*
 * Reads product batches joined to their product and supplier names, and writes batch changes
 * alongside the sync outbox. Every read goes through one query with a replaceable WHERE clause,
 * ordered earliest expiry first. The per-product read feeds the draw-down, which is what makes
 * stock leave in expiry order. Creation and write-off run the access guard, then take ids and the
 * time, then write the row change and its outbox event in one transaction. The audit summary scans
 * all batches and buckets those with units left by their expiry status.
 */
#include "features/inventory/application/batch_repository.h"

#include "core/database/sync_outbox_store.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"

#include <qcoro/qcorofuture.h>

namespace quillo {
namespace {

// Depleted batches stay readable for the history; a batch without its product row is never listed.
// Ties on the expiry instant go to the older batch, then by id so the order never varies.
const QString kBatchQuery = QStringLiteral(
    "SELECT b.id, b.product_id, b.batch_number, b.quantity_received, b.quantity_remaining, "
    "b.cost_price_kobo, b.expiry_date, b.received_at, b.supplier_id, b.purchase_order_id, "
    "b.notes, p.name AS product_name, p.category_name, s.name AS supplier_name "
    "FROM product_batches b "
    "INNER JOIN products p ON p.id = b.product_id "
    "LEFT JOIN suppliers s ON s.id = b.supplier_id "
    "%1 ORDER BY b.expiry_date ASC, b.created_at ASC, b.id ASC");

// A NULL column becomes nullopt rather than an empty string, so "no category" and "no supplier"
// stay distinct.
std::optional<QString> optionalText(const SqlValue& v) {
    if (sqlIsNull(v)) return std::nullopt;
    return sqlToText(v);
}

std::vector<ProductBatchRecord> readBatches(Conn& conn, const QString& where,
                                            const SqlParams& params = {}) {
    // Only fixed clauses are spliced in through %1; caller values go through the bound params.
    const QueryResult result = conn.query(kBatchQuery.arg(where), params);
    std::vector<ProductBatchRecord> batches;
    batches.reserve(result.size());
    for (const auto& row : result.rows()) {
        // Column indices follow the SELECT list: 0–6 are batch fields, and 11–13 are the joined
        // product name, category and supplier name.
        batches.push_back({.id = sqlToText(row[0]),
                           .productId = sqlToText(row[1]),
                           .productName = sqlToText(row[11]),
                           .categoryName = optionalText(row[12]),
                           .batchNumber = sqlToText(row[2]),
                           .quantityReceived = sqlToInteger(row[3]),
                           .quantityRemaining = sqlToInteger(row[4]),
                           .costPriceKobo = sqlToInteger(row[5]),
                           .expiryDate = fromStoredSeconds(sqlToInteger(row[6])),
                           .supplierName = optionalText(row[13])});
    }
    return batches;
}

nlohmann::ordered_json optionalJson(const std::optional<QString>& text) {
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
}

}  // namespace

BatchRepository::BatchRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                 std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

Stream<std::vector<ProductBatchRecord>> BatchRepository::watchBatches(bool activeOnly) const {
    return db_.watch<std::vector<ProductBatchRecord>>(
        reads<ProductBatche, Product, Supplier>(), [activeOnly](Conn& conn) {
            return readBatches(
                conn, activeOnly ? QStringLiteral("WHERE b.quantity_remaining > 0") : QString());
        });
}

std::vector<ProductBatchRecord> BatchRepository::batchesForProduct(Conn& conn,
                                                                   const QString& productId) {
    // Depleted batches are excluded, and the query's ordering puts the soonest-expiring batch
    // first.
    return readBatches(conn, QStringLiteral("WHERE b.product_id = ? AND b.quantity_remaining > 0"),
                       {productId});
}

QFuture<std::vector<ProductBatchRecord>> BatchRepository::getBatchesForProduct(
    const QString& productId) const {
    return db_.run([productId](Conn& conn) { return batchesForProduct(conn, productId); });
}

BatchRepository::Drawn BatchRepository::depleteBatchStock(Conn& conn, const QString& productId,
                                                          qint64 quantity) {
    Drawn drawn;
    // A zero or negative request draws nothing and returns an empty list.
    if (quantity < 1) return drawn;
    qint64 left = quantity;
    // Example: batches holding 5 and then 8, asked for 7, give 5→0 and 8→6 and return [(first, 5),
    // (second, 2)]. Asked for 20, they give both 0 and return 13 units in total; the caller sees
    // the shortfall from the sum.
    for (const ProductBatchRecord& batch : batchesForProduct(conn, productId)) {
        if (left < 1) break;
        const qint64 taken = std::min(batch.quantityRemaining, left);
        ProductBatchesCompanion change;
        change.quantityRemaining = batch.quantityRemaining - taken;
        conn.updateById(change, batch.id);
        // Each entry is at least 1, because only batches with units remaining are listed.
        drawn.emplace_back(batch.id, taken);
        left -= taken;
    }
    return drawn;
}

QFuture<BatchRepository::Drawn> BatchRepository::depleteBatchStock(const QString& productId,
                                                                   qint64 quantity) const {
    // Runs the same draw-down on the database's own connection, for callers outside a transaction.
    return db_.run(
        [productId, quantity](Conn& conn) { return depleteBatchStock(conn, productId, quantity); });
}

QCoro::Task<ProductBatchRecord> BatchRepository::createBatch(CreateBatchCommand command) {
    // The guard runs before any id is drawn or any data is read or written.
    QCoro::Task<> access = enforceAccess();
    co_await access;
    // The instant is converted to UTC once, so the row and the payload carry the same received
    // time.
    const QDateTime now = clock_->now().toUTC();
    const QString batchId = ids_->next();
    const QString eventId = ids_->next();
    // The batch and its event are one transaction, so the cloud can never miss a stored batch.
    auto stored = db_.transaction([=](Conn& conn) {
        // The product is read first so the returned record carries its name and category.
        const Product product = conn.getById<Product>(command.productId);
        // The trimmed batch number is the one both stored and sent in the event.
        const QString batchNumber = command.batchNumber.trimmed();
        conn.insert(ProductBatchesCompanion::insert({.id = batchId,
                                                     .productId = command.productId,
                                                     .batchNumber = batchNumber,
                                                     .quantityReceived = command.quantity,
                                                     .quantityRemaining = command.quantity,
                                                     .costPriceKobo = command.costPriceKobo,
                                                     .expiryDate = command.expiryDate,
                                                     .receivedAt = now,
                                                     .supplierId = command.supplierId,
                                                     .notes = command.notes,
                                                     .createdAt = now}));
        nlohmann::ordered_json payload;
        payload["batch_id"] = batchId.toStdString();
        payload["product_id"] = command.productId.toStdString();
        payload["batch_number"] = batchNumber.toStdString();
        payload["quantity"] = command.quantity;
        payload["cost_price_kobo"] = command.costPriceKobo;
        // The expiry date is sent as local time and the receipt time as UTC.
        payload["expiry_date"] = isoLocalMillis(command.expiryDate).toStdString();
        payload["received_at"] = isoUtcMillis(now).toStdString();
        payload["supplier_id"] = optionalJson(command.supplierId);
        payload["purchase_order_id"] = optionalJson(command.purchaseOrderId);
        SyncOutboxStore::append(conn, eventId, QStringLiteral("batch.created"), batchId, payload,
                                now);
        // The returned record is built from the command and the product, not read back from the
        // table.
        return ProductBatchRecord{.id = batchId,
                                  .productId = command.productId,
                                  .productName = product.name,
                                  .categoryName = product.categoryName,
                                  .batchNumber = batchNumber,
                                  .quantityReceived = command.quantity,
                                  .quantityRemaining = command.quantity,
                                  .costPriceKobo = command.costPriceKobo,
                                  .expiryDate = command.expiryDate,
                                  .supplierName = std::nullopt};
    });
    co_return co_await stored;
}

QCoro::Task<> BatchRepository::writeOffExpiredBatch(WriteOffBatchCommand command) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QString movementId = ids_->next();
    const QString eventId = ids_->next();
    const QDateTime now = clock_->now().toUTC();
    // Both checks throw inside the transaction, so a failed write-off leaves neither the batch
    // change, the movement nor the event behind.
    auto written = db_.transaction([=](Conn& conn) {
        const auto batch = conn.findById<ProductBatche>(command.batchId);
        if (!batch)
            throw StateError(QStringLiteral("Batch ") + command.batchId +
                             QStringLiteral(" not found."));
        // Example: 3 remaining and 5 asked gives "Cannot write off 5 units. Only 3 units remaining
        // in batch."
        if (batch->quantityRemaining < command.quantityWrittenOff)
            throw ArgumentError(QStringLiteral("Cannot write off %1 units. Only %2 units "
                                               "remaining in batch.")
                                    .arg(command.quantityWrittenOff)
                                    .arg(batch->quantityRemaining));
        ProductBatchesCompanion change;
        change.quantityRemaining = batch->quantityRemaining - command.quantityWrittenOff;
        conn.updateById(change, batch->id);
        // The write-off is also logged as an outgoing movement with a negative delta, referenced
        // to the batch, unlike the draw-down, which leaves the ledger to its caller.
        conn.insert(StockMovementsCompanion::insert(
            {.id = movementId,
             .productId = command.productId,
             .movementType = QStringLiteral("OUT"),
             .quantityDelta = -command.quantityWrittenOff,
             .referenceType = QStringLiteral("EXPIRED_WRITE_OFF"),
             .referenceId = batch->id,
             .reason = QStringLiteral("Expired Stock Write-off: Batch ") + batch->batchNumber +
                       QStringLiteral(" - ") + command.reason + QStringLiteral(" (Auth: ") +
                       command.authorizedBy + QLatin1Char(')'),
             .occurredAt = now}));
        nlohmann::ordered_json payload;
        payload["batch_id"] = batch->id.toStdString();
        payload["batch_number"] = batch->batchNumber.toStdString();
        payload["product_id"] = command.productId.toStdString();
        payload["product_name"] = command.productName.toStdString();
        payload["quantity_written_off"] = command.quantityWrittenOff;
        payload["reason"] = command.reason.toStdString();
        payload["authorized_by"] = command.authorizedBy.toStdString();
        payload["occurred_at"] = isoUtcMillis(now).toStdString();
        SyncOutboxStore::append(conn, eventId, QStringLiteral("batch.write_off"), batch->id,
                                payload, now);
    });
    co_await written;
}

QFuture<BatchExpiryAuditSummary> BatchRepository::getExpiryAuditSummary() const {
    const QDateTime now = clock_->now();
    return db_.run([now](Conn& conn) {
        BatchExpiryAuditSummary summary;
        // The empty clause reads every batch, including depleted ones, which the next line skips.
        for (const ProductBatchRecord& batch : readBatches(conn, QString())) {
            if (batch.quantityRemaining < 1) continue;
            // Value is units left times unit cost; for example, 4 units at 2,500 kobo give 10,000
            // kobo.
            const qint64 value = batch.quantityRemaining * batch.costPriceKobo;
            switch (batch.status(now)) {
                case BatchExpiryStatus::expired:
                    ++summary.expiredCount;
                    summary.expiredValueKobo += value;
                    break;
                case BatchExpiryStatus::critical:
                    ++summary.criticalCount;
                    summary.criticalValueKobo += value;
                    break;
                // Near-expiry and safe batches are only counted; no value is summed for them.
                case BatchExpiryStatus::nearExpiry:
                    ++summary.nearExpiryCount;
                    break;
                case BatchExpiryStatus::safe:
                    ++summary.safeCount;
                    break;
            }
        }
        return summary;
    });
}

}  // namespace quillo
