/*
 * Checks the receive dialog's typed fields and turns them into a CreateBatchCommand.
 * checkBatchReceipt sets a message for each field that fails. readBatchReceipt builds the command
 * only when no message is set, and it re-reads quantity and cost through the same helpers, so the
 * values checked and the values sent come from one parse.
 */
#include "features/inventory/domain/batch_receipt_input.h"

#include "core/domain/strict_amount.h"
#include "core/domain/typed_count.h"

namespace quillo {

namespace {

std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// A count below 1 fails: "0" and "-3" both give none.
std::optional<qint64> quantityOf(const QString& text) {
    const std::optional<qint64> count = typedCount(text);
    if (!count || *count < 1) return std::nullopt;
    return count;
}

std::optional<qint64> costOf(const QString& text) {
    const std::optional<StrictAmount> amount = readStrictAmount(text);
    // An amount with a negative naira part is refused; the value kept is the amount's kobo field.
    if (!amount || amount->naira < 0) return std::nullopt;
    return qint64(amount->kobo);
}

}  // namespace

BatchReceiptErrors checkBatchReceipt(const BatchReceiptInput& input) {
    BatchReceiptErrors errors;
    if (!input.productId) errors.product = QStringLiteral("Product is required");
    if (input.batchNumber.trimmed().isEmpty())
        errors.batchNumber = QStringLiteral("Batch # is required");
    if (!quantityOf(input.quantity)) errors.quantity = QStringLiteral("Must be > 0");
    if (!costOf(input.unitCost)) errors.unitCost = QStringLiteral("Valid cost required");
    return errors;
}

std::optional<CreateBatchCommand> readBatchReceipt(const BatchReceiptInput& input) {
    // The dereferences below rely on this return: each optional they open has just passed its
    // check.
    if (checkBatchReceipt(input).any()) return std::nullopt;
    // A receipt typed here never names a purchase order, and notes that trim to nothing become
    // none.
    return CreateBatchCommand{
        .productId = *input.productId,
        .batchNumber = input.batchNumber.trimmed(),
        .quantity = *quantityOf(input.quantity),
        .costPriceKobo = *costOf(input.unitCost),
        .expiryDate = input.expiry,
        .supplierId = input.supplierId,
        .purchaseOrderId = std::nullopt,
        .notes = trimmedOrNone(input.notes),
    };
}

}  // namespace quillo
