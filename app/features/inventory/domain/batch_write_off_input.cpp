/*
 * Validates a write-off of one batch and builds its command. checkBatchWriteOff bounds the typed
 * quantity between 1 and the batch's remaining units and requires an authorizer's name.
 * readBatchWriteOff builds the command only once those checks pass. batchWriteOffLossKobo prices
 * the typed quantity at the batch's unit cost.
 */
#include "features/inventory/domain/batch_write_off_input.h"

#include "core/domain/typed_count.h"

namespace quillo {

QStringList batchWriteOffReasons() {
    return {QStringLiteral("Expired / Past Shelf Life"),
            QStringLiteral("Cold Chain Interruption / Damaged"),
            QStringLiteral("Recalled / Regulatory Compliance"),
            QStringLiteral("Laboratory Testing / Quality Control"),
            QStringLiteral("Customer Spoilage / Return Scrap"),
            QStringLiteral("Other Reason")};
}

BatchWriteOffErrors checkBatchWriteOff(const ProductBatchRecord& batch,
                                       const BatchWriteOffInput& input) {
    BatchWriteOffErrors errors;
    const std::optional<qint64> quantity = typedCount(input.quantity);
    // With 12 units remaining, "12" passes and "13" fails with "Cannot exceed available 12"; "0"
    // and text that does not read fail as not greater than 0.
    if (!quantity || *quantity <= 0)
        errors.quantity = QStringLiteral("Must be greater than 0");
    else if (*quantity > batch.quantityRemaining)
        errors.quantity =
            QStringLiteral("Cannot exceed available ") + QString::number(batch.quantityRemaining);
    if (input.authorizedBy.trimmed().isEmpty())
        errors.authorizedBy = QStringLiteral("Authorization name is required");
    return errors;
}

qint64 batchWriteOffLossKobo(const ProductBatchRecord& batch, const QString& quantity) {
    // Example: "5" at 250 kobo a unit gives 1250; "abc" gives 0.
    return typedCount(quantity).value_or(0) * batch.costPriceKobo;
}

std::optional<WriteOffBatchCommand> readBatchWriteOff(const ProductBatchRecord& batch,
                                                      const BatchWriteOffInput& input) {
    if (checkBatchWriteOff(batch, input).any()) return std::nullopt;
    const QString notes = input.notes.trimmed();
    // Notes are appended after a colon: reason "Other Reason" with notes " torn box " gives "Other
    // Reason: torn box". The reason itself goes on untrimmed and unchecked.
    return WriteOffBatchCommand{
        .batchId = batch.id,
        .productId = batch.productId,
        .productName = batch.productName,
        .quantityWrittenOff = *typedCount(input.quantity),
        .reason = notes.isEmpty() ? input.reason : input.reason + QStringLiteral(": ") + notes,
        .authorizedBy = input.authorizedBy.trimmed(),
    };
}

}  // namespace quillo
