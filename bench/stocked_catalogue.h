/*
 * Seeds a benchmark database through Conn with a stocked catalogue and extra ledger rows.
 * insertStockedProducts writes each product together with one opening IN movement.
 * insertLedgerHistory adds zero-quantity adjustments that enlarge stock_movements without changing
 * any on-hand total. Both helpers build ids with productId, so when `products` is at most the
 * catalogue's `count`, the adjustments point at products the first helper wrote.
 */
#pragma once

#include "core/database/conn.h"

#include <QDateTime>
#include <QString>

namespace quillo::bench {

// Pads the index to at least five digits: 42 gives "p00042", and 123456 keeps all six digits.
inline QString productId(int i) {
    return QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0'));
}

// `count` active products, each with an opening stock no benchmark sale can exhaust.
inline void insertStockedProducts(Conn& c, int count, const QDateTime& at) {
    for (int i = 0; i < count; ++i) {
        // Selling price is always 300 kobo above cost (i = 3 gives 703 and 1003). Every fourth
        // product, starting at i = 0, is untaxed.
        c.insert(ProductsCompanion::insert({.id = productId(i),
                                            .barcode = QString::number(6'150'000'000'000 + i),
                                            .name = QStringLiteral("Product %1").arg(i),
                                            .costPriceKobo = 700 + i % 500,
                                            .sellingPriceKobo = 1'000 + i % 500,
                                            .productType = QStringLiteral("STANDARD"),
                                            .isTaxable = i % 4 != 0,
                                            .createdAt = at,
                                            .updatedAt = at}));
        c.insert(StockMovementsCompanion::insert({.id = QStringLiteral("open-%1").arg(i),
                                                  .productId = productId(i),
                                                  .movementType = QStringLiteral("IN"),
                                                  .quantityDelta = 1'000'000'000,
                                                  .referenceType = "OPENING_STOCK",
                                                  .referenceId = productId(i),
                                                  .occurredAt = at}));
    }
}

// Stock counts of earlier years: `count` zero-unit adjustments spread over the first `products`
// products, so the ledger has the size of a store that has traded for a while.
inline void insertLedgerHistory(Conn& c, int products, int count, const QDateTime& at) {
    for (int i = 0; i < count; ++i) {
        // `products` must be positive for the modulo. With 10,000 products, adjustment 10,003
        // lands on p00003. Each row is one second after the previous one, so timestamps never
        // repeat within a call.
        c.insert(StockMovementsCompanion::insert({.id = QStringLiteral("count-%1").arg(i),
                                                  .productId = productId(i % products),
                                                  .movementType = QStringLiteral("ADJUSTMENT"),
                                                  .quantityDelta = 0,
                                                  .referenceType = "STOCK_COUNT",
                                                  .referenceId = productId(i % products),
                                                  .occurredAt = at.addSecs(i)}));
    }
}

}  // namespace quillo::bench
