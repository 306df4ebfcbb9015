/*
 * Reads completed sales from the database. Each public method runs its static Conn-based form, or
 * an inline query, as one job on db_, with its arguments copied into the lambda. The static forms
 * let receiptDetails build on receiptFor within the same connection.
 */
#include "features/sales/application/sales_repository.h"

#include "core/database/store_settings_store.h"
#include "core/domain/log.h"

namespace quillo {

Receipt SalesRepository::receiptFor(Conn& conn, const QString& saleId) {
    Receipt receipt;
    receipt.sale = conn.getById<Sale>(saleId);
    // No ORDER BY: rows come back in insertion order, which is cart order and tender order.
    receipt.lines = conn.select<SaleLine>(QStringLiteral("WHERE \"sale_id\" = ?"), {saleId});
    receipt.payments = conn.select<SalePayment>(QStringLiteral("WHERE \"sale_id\" = ?"), {saleId});
    return receipt;
}

std::optional<ReceiptDetails> SalesRepository::receiptDetails(
    Conn& conn, const QString& saleId, const std::optional<QString>& shiftId) {
    // The existence check comes first, so a missing sale gives nullopt instead of the failure
    // receiptFor carries.
    if (!conn.findById<Sale>(saleId)) return std::nullopt;
    ReceiptDetails details;
    details.receipt = receiptFor(conn, saleId);
    // The store's details only fill in the receipt: one that cannot be read brings in fallbacks.
    try {
        details.settings = StoreSettingsStore::firstRow(conn);
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "store settings row not read for a receipt:" << error.what();
    }
    // A shift id passed in wins over the one stored on the sale; with neither, no shift is read.
    const std::optional<QString> shown = shiftId ? shiftId : details.receipt.sale.shiftId;
    if (shown) {
        try {
            details.shift = conn.findById<RegisterShift>(*shown);
        } catch (const std::exception& error) {
            qCWarning(lcQuillo) << "shift" << *shown << "not read for a receipt:" << error.what();
        }
    }
    return details;
}

QFuture<Receipt> SalesRepository::receiptFor(const QString& saleId) const {
    // saleId is captured by value because the job runs apart from the caller, who may drop the
    // string first.
    return db_.run([saleId](Conn& conn) { return receiptFor(conn, saleId); });
}

QFuture<std::optional<ReceiptDetails>> SalesRepository::receiptDetails(
    const QString& saleId, const std::optional<QString>& shiftId) const {
    return db_.run([saleId, shiftId](Conn& conn) { return receiptDetails(conn, saleId, shiftId); });
}

QFuture<std::optional<Sale>> SalesRepository::latestSale(
    const std::optional<QString>& shiftId) const {
    return db_.run([shiftId](Conn& conn) {
        // Newest by completion time; equal times fall back to the higher receipt number, and at
        // most one row comes back.
        static const QString kOrder =
            QStringLiteral("ORDER BY \"completed_at\" DESC, \"receipt_number\" DESC LIMIT 1");
        if (shiftId)
            return conn.selectFirst<Sale>(QStringLiteral("WHERE \"shift_id\" = ? ") + kOrder,
                                          {*shiftId});
        return conn.selectFirst<Sale>(kOrder);
    });
}

Stream<std::vector<Sale>> SalesRepository::watchSales() const {
    // The query lists every sale newest first and is tied to the Sale rows named by reads<Sale>().
    return db_.watch<std::vector<Sale>>(reads<Sale>(), [](Conn& conn) {
        return conn.select<Sale>(QStringLiteral("ORDER BY \"completed_at\" DESC"));
    });
}

}  // namespace quillo
