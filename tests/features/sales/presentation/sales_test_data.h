/*
 * Test helpers that write completed sales and returns straight into the database through the row
 * companions, the same tables the repositories and screens read. insertSale writes one sales row,
 * then one line row per entry of lines and one payment row per entry of payments, all tied to the
 * sale id. insertReturn writes a single returns row. Callers run them inside the store's sync
 * callback with its connection.
 */
#pragma once

#include "core/database/conn.h"
#include "core/database/rows.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quillo::test {

// A completed sale as the checkout stores it, with its lines and tenders.
struct SaleFixture {
    QString id;
    QString receiptNumber;
    qint64 totalKobo = 0;
    QDateTime completedAt;
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> shiftId{};
    std::optional<QString> customerName{};
    // Negative means not given: insertSale then stores totalKobo as the subtotal, so a sale given
    // only a total still has matching figures.
    qint64 subtotalKobo = -1;  // the total unless given
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    qint64 discountKobo = 0;
    std::optional<QString> promoNotes{};
    qint64 pointsEarned = 0;
    qint64 pointsRedeemed = 0;
    // name, quantity, unit price
    std::vector<std::tuple<QString, qint64, qint64>> lines{};
    // method, amount
    std::vector<std::pair<QString, qint64>> payments{};
};

inline void insertSale(Conn& c, const SaleFixture& s) {
    // Required columns go into insert(); the optional ones are assigned from the fixture
    // afterwards, each copied across even when empty.
    SalesCompanion sale =
        SalesCompanion::insert({.id = s.id,
                                .receiptNumber = s.receiptNumber,
                                .subtotalKobo = s.subtotalKobo < 0 ? s.totalKobo : s.subtotalKobo,
                                .vatKobo = s.vatKobo,
                                .totalKobo = s.totalKobo,
                                .paymentMethod = s.paymentMethod,
                                .completedAt = s.completedAt});
    sale.shiftId = s.shiftId;
    sale.customerName = s.customerName;
    sale.salesTaxKobo = s.salesTaxKobo;
    sale.discountKobo = s.discountKobo;
    sale.promoNotes = s.promoNotes;
    sale.loyaltyPointsEarned = s.pointsEarned;
    sale.loyaltyPointsRedeemed = s.pointsRedeemed;
    c.insert(sale);
    // Counter for line ids: the first line gets id s.id plus -l1 and product id p-1, the second
    // -l2 and p-2.
    int n = 0;
    for (const auto& [name, quantity, unitPrice] : s.lines) {
        // Line total is quantity times unit price, e.g. 3 at 30000 gives 90000; line VAT is always
        // 0.
        c.insert(SaleLinesCompanion::insert({.id = s.id + QStringLiteral("-l%1").arg(++n),
                                             .saleId = s.id,
                                             .productId = QStringLiteral("p-%1").arg(n),
                                             .productName = name,
                                             .quantity = quantity,
                                             .unitPriceKobo = unitPrice,
                                             .lineTotalKobo = quantity * unitPrice,
                                             .vatKobo = 0}));
    }
    // Reset so payment ids count from -p1 no matter how many lines there were.
    n = 0;
    for (const auto& [method, amount] : s.payments) {
        c.insert(SalePaymentsCompanion::insert({.id = s.id + QStringLiteral("-p%1").arg(++n),
                                                .saleId = s.id,
                                                .paymentMethod = method,
                                                .amountKobo = amount}));
    }
}

// A stored return of the whole refund, for damage and without VAT.
inline void insertReturn(Conn& c, const QString& id, const QString& number, qint64 refund,
                         const QString& method, std::optional<QString> receipt,
                         std::optional<QString> customer, const QDateTime& at) {
    // Subtotal and total refund are both the refund amount, since VAT is zero.
    ReturnsCompanion row = ReturnsCompanion::insert({.id = id,
                                                     .returnNumber = number,
                                                     .subtotalKobo = refund,
                                                     .vatKobo = 0,
                                                     .totalRefundKobo = refund,
                                                     .refundMethod = method,
                                                     .reason = QStringLiteral("DAMAGED"),
                                                     .createdAt = at});
    // Left empty for a return without an original receipt or a named customer; the history shows
    // those as walk-in.
    row.originalReceiptNumber = std::move(receipt);
    row.customerName = std::move(customer);
    c.insert(row);
}

}  // namespace quillo::test
