#pragma once

#include "core/database/app_database.h"
#include "core/database/inventory_movement.h"
#include "core/domain/catalogue_rows.h"

#include <QFuture>
#include <QHash>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace quillo {

// Product id -> stock on hand, for every product (active or not).
using StockLevels = QHash<QString, qint64>;

// How far a reader of stock levels has read: the last stock movement and the last product, by
// rowid. Both only grow: movements and products are never deleted or moved.
struct StockLevelsCursor {
    qint64 movementRowid = 0;
    qint64 productRowid = 0;
    friend bool operator==(const StockLevelsCursor&, const StockLevelsCursor&) = default;
};

// The stock of the products whose stock may have changed since a cursor, and where the reading
// ended.
struct StockLevelChanges {
    // Product id and stock on hand, by product id, as stockLevels would give them.
    std::vector<std::pair<QString, qint64>> levels;
    StockLevelsCursor next;
};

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
    // The products with a movement after the cursor, and those created after it, each with its
    // stock on hand: after one sale a few rows, where stockLevels reads every product. A cursor
    // of zeros reads every product.
    static StockLevelChanges stockLevelsSince(Conn& conn, const StockLevelsCursor& since);
    // Where the store's stock writes stand now: stockLevels read with it in one transaction
    // reaches exactly this far.
    static StockLevelsCursor stockLevelsCursor(Conn& conn);
    // Active products by name, ignoring the case of ASCII letters (equal names by id), each with
    // its stock on hand.
    static std::vector<CatalogProduct> catalogue(Conn& conn);
    // The catalogue rows of the given products read again into `catalogue`, in their places: what
    // catalogue() would give after a write that touched only these products, by product id under
    // the table written (products, stock_movements).
    static void refreshCatalogue(Conn& conn, CatalogueRows& catalogue, const TouchedKeys& touched);
    // Newest first; movements of the same second latest-inserted first.
    static std::vector<InventoryMovement> inventoryMovements(Conn& conn, const QString& productId);
    // Exact comparison: no trimming, letter case counts; inactive products count too.
    static bool barcodeInUse(Conn& conn, const QString& barcode);

    QFuture<qint64> stockOnHand(const QString& productId) const;
    QFuture<StockLevels> stockLevels() const;
    QFuture<StockLevelChanges> stockLevelsSince(StockLevelsCursor since) const;
    QFuture<bool> barcodeInUse(const QString& barcode) const;
    // Live: emits when listened to and after every committed write to products or stock_movements.
    // A write of a few products' movements or rows re-reads only those products; a broad one
    // (a delete, hundreds of rows) runs the catalogue whole.
    Stream<CatalogueRows> watchCatalogue() const;
    // Live: emits when listened to and after every committed write to stock_movements.
    Stream<std::vector<InventoryMovement>> watchInventoryMovements(const QString& productId) const;

private:
    AppDatabase& db_;
};

}  // namespace quillo
