#include "features/sales/application/sales_repository.h"

namespace quillo {

Receipt SalesRepository::receiptFor(Conn& conn, const QString& saleId) {
    Receipt receipt;
    receipt.sale = conn.getById<Sale>(saleId);
    // No ORDER BY: rows come back in insertion order, which is cart order and tender order.
    receipt.lines = conn.select<SaleLine>(QStringLiteral("WHERE \"sale_id\" = ?"), {saleId});
    receipt.payments = conn.select<SalePayment>(QStringLiteral("WHERE \"sale_id\" = ?"), {saleId});
    return receipt;
}

QFuture<Receipt> SalesRepository::receiptFor(const QString& saleId) const {
    return db_.run([saleId](Conn& conn) { return receiptFor(conn, saleId); });
}

QFuture<std::optional<Sale>> SalesRepository::latestSale(
    const std::optional<QString>& shiftId) const {
    return db_.run([shiftId](Conn& conn) {
        static const QString kOrder =
            QStringLiteral("ORDER BY \"completed_at\" DESC, \"receipt_number\" DESC LIMIT 1");
        if (shiftId)
            return conn.selectFirst<Sale>(QStringLiteral("WHERE \"shift_id\" = ? ") + kOrder,
                                          {*shiftId});
        return conn.selectFirst<Sale>(kOrder);
    });
}

Stream<std::vector<Sale>> SalesRepository::watchSales() const {
    return db_.watch<std::vector<Sale>>(reads<Sale>(), [](Conn& conn) {
        return conn.select<Sale>(QStringLiteral("ORDER BY \"completed_at\" DESC"));
    });
}

}  // namespace quillo
