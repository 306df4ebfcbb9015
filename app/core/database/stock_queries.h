#pragma once

#include "core/database/app_database.h"
#include "core/database/inventory_movement.h"
#include "core/domain/catalog_product.h"

#include <QFuture>
#include <QHash>
#include <QString>

#include <vector>

namespace quillo {

// Product id -> stock on hand, for every product (active or not).
using StockLevels = QHash<QString, qint64>;

// The stock and catalogue reads that several areas share. Stock on hand is never stored: it is
// the sum of a product's stock movement deltas, 0 without movements, never clipped.
//
// The static cores run on the database worker with the caller's Conn, so a caller inside a
// transaction sees the movements it has just written. The member forms post the same reads.
class StockQueries {
public:
    explicit StockQueries(AppDatabase& db) : db_(db) {}

    static qint64 stockOnHand(Conn& conn, const QString& productId);
    static StockLevels stockLevels(Conn& conn);
    // Active products by name, ignoring the case of ASCII letters, each with its stock on hand.
    static std::vector<CatalogProduct> catalogue(Conn& conn);
    // Newest first; movements of the same second latest-inserted first.
    static std::vector<InventoryMovement> inventoryMovements(Conn& conn, const QString& productId);
    // Exact comparison: no trimming, letter case counts; inactive products count too.
    static bool barcodeInUse(Conn& conn, const QString& barcode);

    QFuture<qint64> stockOnHand(const QString& productId) const;
    QFuture<StockLevels> stockLevels() const;
    QFuture<bool> barcodeInUse(const QString& barcode) const;
    // Live: emits when listened to and after every committed write to products or stock_movements.
    Stream<std::vector<CatalogProduct>> watchCatalogue() const;
    // Live: emits when listened to and after every committed write to stock_movements.
    Stream<std::vector<InventoryMovement>> watchInventoryMovements(const QString& productId) const;

private:
    AppDatabase& db_;
};

}  // namespace quillo
