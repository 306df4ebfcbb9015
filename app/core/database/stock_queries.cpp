#include "core/database/stock_queries.h"

#include <algorithm>

namespace quillo {
namespace {

const QString kStockOnHandSql = QStringLiteral(
    "SELECT COALESCE(SUM(quantity_delta), 0) AS stock_on_hand FROM stock_movements "
    "WHERE product_id = ?");

const QString kStockLevelsSql = QStringLiteral(
    "SELECT p.id AS product_id, COALESCE(SUM(sm.quantity_delta), 0) AS qty FROM products p "
    "LEFT JOIN stock_movements sm ON sm.product_id = p.id GROUP BY p.id");

// Movements are summed per product first, in one pass over the stock index, and then joined:
// in a store that has traded for years, faster than a sum per product after the join and than a
// search of the index for each product, with the same rows in the same order.
const QString kCatalogueSql = QStringLiteral(
    "SELECT p.id, p.barcode, p.name, p.image_path, p.category_name, p.reorder_level, "
    "p.is_taxable, p.cost_price_kobo, p.selling_price_kobo, p.wholesale_price_kobo, "
    "p.product_type,\n"
    "COALESCE(sm.qty, 0) AS stock_on_hand\n"
    "FROM products p\n"
    "LEFT JOIN (SELECT product_id, SUM(quantity_delta) AS qty FROM stock_movements "
    "GROUP BY product_id) sm ON sm.product_id = p.id\n"
    "WHERE p.is_active = 1\n"
    "ORDER BY p.name COLLATE NOCASE, p.id");

// The same rows for a few products, inactive ones too (so that their names say where they would
// stand); %1 stands for their placeholders.
const QString kCatalogueOfSql = QStringLiteral(
    "SELECT p.id, p.barcode, p.name, p.image_path, p.category_name, p.reorder_level, "
    "p.is_taxable, p.cost_price_kobo, p.selling_price_kobo, p.wholesale_price_kobo, "
    "p.product_type, p.is_active,\n"
    "COALESCE((SELECT SUM(sm.quantity_delta) FROM stock_movements sm "
    "WHERE sm.product_id = p.id), 0) AS stock_on_hand\n"
    "FROM products p\n"
    "WHERE p.id IN (%1)");

// Products with a movement after the cursor or created after it, each with its stock.
const QString kStockLevelsSinceSql = QStringLiteral(
    "WITH changed(id) AS (SELECT product_id FROM stock_movements WHERE rowid > ?1 "
    "UNION SELECT id FROM products WHERE rowid > ?2)\n"
    "SELECT p.id AS product_id, COALESCE((SELECT SUM(sm.quantity_delta) FROM stock_movements sm "
    "WHERE sm.product_id = p.id), 0) AS qty\n"
    "FROM changed c JOIN products p ON p.id = c.id\n"
    "ORDER BY p.id");

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(u',');
}

// The catalogue's order: the name as SQLite's NOCASE compares it (UTF-8 bytes with the ASCII
// letters folded), then the id as bytes.
QByteArray nocaseKey(const QString& name) {
    QByteArray bytes = name.toUtf8();
    for (char& c : bytes)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return bytes;
}

bool catalogueBefore(const CatalogProduct& a, const CatalogProduct& b) {
    const int byName = nocaseKey(a.name).compare(nocaseKey(b.name));
    if (byName != 0) return byName < 0;
    return a.id.toUtf8() < b.id.toUtf8();
}

const QString kInventoryMovementsSql = QStringLiteral(
    "SELECT movement_type, quantity_delta, reference_type, reference_id, reason, occurred_at\n"
    "FROM stock_movements\n"
    "WHERE product_id = ?\n"
    "ORDER BY occurred_at DESC, rowid DESC");

const QString kBarcodeInUseSql =
    QStringLiteral("SELECT id FROM products WHERE barcode = ? LIMIT 1");

// Reads the columns of a hand-written query by name, refusing NULL where the value is required.
class ByName {
public:
    explicit ByName(const QueryResult& result) : result_(result) {}

    int column(const char* name) const {
        const int at = result_.columnIndex(QLatin1String(name));
        if (at < 0) throw DataError(QStringLiteral("%1: the result has no such column").arg(name));
        return at;
    }
    static const SqlValue& required(const std::vector<SqlValue>& row, int at, const char* name) {
        const SqlValue& v = row[static_cast<std::size_t>(at)];
        if (sqlIsNull(v))
            throw DataError(QStringLiteral("%1: null where a value is required").arg(name));
        return v;
    }
    static std::optional<QString> optionalText(const std::vector<SqlValue>& row, int at) {
        const SqlValue& v = row[static_cast<std::size_t>(at)];
        return sqlIsNull(v) ? std::nullopt : std::optional<QString>(sqlToText(v));
    }
    static std::optional<qint64> optionalInteger(const std::vector<SqlValue>& row, int at) {
        const SqlValue& v = row[static_cast<std::size_t>(at)];
        return sqlIsNull(v) ? std::nullopt : std::optional<qint64>(sqlToInteger(v));
    }

private:
    const QueryResult& result_;
};

}  // namespace

qint64 StockQueries::stockOnHand(Conn& conn, const QString& productId) {
    const QueryResult result = conn.query(kStockOnHandSql, {productId});
    const int at = ByName(result).column("stock_on_hand");
    return sqlToInteger(ByName::required(result.rows().front(), at, "stock_on_hand"));
}

StockLevels StockQueries::stockLevels(Conn& conn) {
    const QueryResult result = conn.query(kStockLevelsSql);
    const ByName names(result);
    const int id = names.column("product_id");
    const int qty = names.column("qty");
    StockLevels levels;
    levels.reserve(static_cast<qsizetype>(result.size()));
    for (const auto& row : result.rows())
        levels.insert(sqlToText(ByName::required(row, id, "product_id")),
                      sqlToInteger(ByName::required(row, qty, "qty")));
    return levels;
}

namespace {

std::vector<CatalogProduct> catalogueRows(const QueryResult& result) {
    const ByName names(result);
    const int id = names.column("id");
    const int barcode = names.column("barcode");
    const int name = names.column("name");
    const int imagePath = names.column("image_path");
    const int categoryName = names.column("category_name");
    const int reorderLevel = names.column("reorder_level");
    const int isTaxable = names.column("is_taxable");
    const int costPrice = names.column("cost_price_kobo");
    const int sellingPrice = names.column("selling_price_kobo");
    const int wholesalePrice = names.column("wholesale_price_kobo");
    const int productType = names.column("product_type");
    const int stock = names.column("stock_on_hand");
    std::vector<CatalogProduct> products;
    products.reserve(result.size());
    for (const auto& row : result.rows()) {
        CatalogProduct p;
        p.id = sqlToText(ByName::required(row, id, "id"));
        p.barcode = ByName::optionalText(row, barcode);
        p.name = sqlToText(ByName::required(row, name, "name"));
        p.imagePath = ByName::optionalText(row, imagePath);
        p.categoryName = ByName::optionalText(row, categoryName);
        p.reorderLevel = sqlToInteger(ByName::required(row, reorderLevel, "reorder_level"));
        p.isTaxable = sqlToInteger(ByName::required(row, isTaxable, "is_taxable")) != 0;
        p.costPriceKobo = sqlToInteger(ByName::required(row, costPrice, "cost_price_kobo"));
        p.sellingPriceKobo =
            sqlToInteger(ByName::required(row, sellingPrice, "selling_price_kobo"));
        p.wholesalePriceKobo = ByName::optionalInteger(row, wholesalePrice);
        p.productType = sqlToText(ByName::required(row, productType, "product_type"));
        p.stockOnHand = sqlToInteger(ByName::required(row, stock, "stock_on_hand"));
        products.push_back(std::move(p));
    }
    return products;
}

}  // namespace

std::vector<CatalogProduct> StockQueries::catalogue(Conn& conn) {
    return catalogueRows(conn.query(kCatalogueSql));
}

void StockQueries::refreshCatalogue(Conn& conn, CatalogueRows& catalogue,
                                    const TouchedKeys& touched) {
    QSet<QString> productIds;
    for (const auto& [table, keys] : touched) productIds.unite(keys);
    if (productIds.isEmpty()) return;
    // Only a write to a product's own row can rename it.
    const auto rowsWritten = touched.find(Product::table().sqlName);
    SqlParams ids;
    for (const QString& id : productIds) ids.push_back(id);
    const QueryResult result =
        conn.query(kCatalogueOfSql.arg(placeholders(productIds.size())), ids);
    std::vector<CatalogProduct> fresh = catalogueRows(result);
    const int isActive = ByName(result).column("is_active");
    // A sale leaves names alone: a row still sorting where it stood is found by its place and
    // overwritten, copying only its block of the list.
    QSet<QString> patched;
    std::vector<CatalogProduct> moved;
    // Inactive products not listed where their names sort: a sale or return of a retired product
    // changes nothing here, unless the same write also renamed it while it was still listed.
    QSet<QString> unlisted = rowsWritten == touched.end() ? QSet<QString>() : rowsWritten->second;
    bool rebuild = false;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        CatalogProduct& p = fresh[i];
        const bool active = sqlToInteger(result.rows()[i][std::size_t(isActive)]) != 0;
        const auto at = std::lower_bound(catalogue.begin(), catalogue.end(), p, catalogueBefore);
        const bool listedHere = at != catalogue.end() && at->id == p.id;
        if (active || listedHere) unlisted.remove(p.id);
        if (active && listedHere) {
            patched.insert(p.id);
            catalogue.set(std::size_t(at - catalogue.begin()), std::move(p));
        } else if (active) {
            moved.push_back(std::move(p));
            rebuild = true;
        } else if (listedHere) {
            rebuild = true;
        }
    }
    // Whether one of those is still listed under its old name takes a pass over the ids, not a
    // rebuild; only a write to products' own rows comes here.
    if (!rebuild && !unlisted.isEmpty())
        rebuild = std::any_of(catalogue.begin(), catalogue.end(),
                              [&](const CatalogProduct& p) { return unlisted.contains(p.id); });
    if (!rebuild) return;
    // Renamed, new, deactivated or reactivated: out of wherever they were, into their places.
    // Rare beside sales, so the list is rebuilt whole.
    std::vector<CatalogProduct> rows = catalogue.toVector();
    std::erase_if(rows, [&](const CatalogProduct& p) {
        return productIds.contains(p.id) && !patched.contains(p.id);
    });
    for (CatalogProduct& p : moved) {
        const auto at = std::upper_bound(rows.begin(), rows.end(), p, catalogueBefore);
        rows.insert(at, std::move(p));
    }
    catalogue = CatalogueRows(std::move(rows));
}

StockLevelsCursor StockQueries::stockLevelsCursor(Conn& conn) {
    return StockLevelsCursor{
        .movementRowid =
            conn.queryInteger(QStringLiteral("SELECT MAX(rowid) FROM stock_movements")),
        .productRowid = conn.queryInteger(QStringLiteral("SELECT MAX(rowid) FROM products"))};
}

StockLevelChanges StockQueries::stockLevelsSince(Conn& conn, const StockLevelsCursor& since) {
    StockLevelChanges changes;
    // The cursor first: a movement written after it is read again next time, never missed.
    changes.next = stockLevelsCursor(conn);
    const QueryResult result =
        conn.query(kStockLevelsSinceSql, {since.movementRowid, since.productRowid});
    const ByName names(result);
    const int id = names.column("product_id");
    const int qty = names.column("qty");
    changes.levels.reserve(result.size());
    for (const auto& row : result.rows())
        changes.levels.emplace_back(sqlToText(ByName::required(row, id, "product_id")),
                                    sqlToInteger(ByName::required(row, qty, "qty")));
    return changes;
}

std::vector<InventoryMovement> StockQueries::inventoryMovements(Conn& conn,
                                                                const QString& productId) {
    const QueryResult result = conn.query(kInventoryMovementsSql, {productId});
    const ByName names(result);
    const int movementType = names.column("movement_type");
    const int quantityDelta = names.column("quantity_delta");
    const int referenceType = names.column("reference_type");
    const int reason = names.column("reason");
    const int occurredAt = names.column("occurred_at");
    std::vector<InventoryMovement> movements;
    movements.reserve(result.size());
    for (const auto& row : result.rows()) {
        InventoryMovement m;
        m.movementType = sqlToText(ByName::required(row, movementType, "movement_type"));
        m.quantityDelta = sqlToInteger(ByName::required(row, quantityDelta, "quantity_delta"));
        m.referenceType = sqlToText(ByName::required(row, referenceType, "reference_type"));
        m.reason = ByName::optionalText(row, reason);
        m.occurredAt =
            fromStoredSeconds(sqlToInteger(ByName::required(row, occurredAt, "occurred_at")));
        movements.push_back(std::move(m));
    }
    return movements;
}

bool StockQueries::barcodeInUse(Conn& conn, const QString& barcode) {
    return !conn.query(kBarcodeInUseSql, {barcode}).empty();
}

QFuture<qint64> StockQueries::stockOnHand(const QString& productId) const {
    return db_.run([productId](Conn& c) { return stockOnHand(c, productId); });
}

QFuture<StockLevels> StockQueries::stockLevels() const {
    return db_.run([](Conn& c) { return stockLevels(c); });
}

QFuture<StockLevelChanges> StockQueries::stockLevelsSince(StockLevelsCursor since) const {
    return db_.run([since](Conn& c) { return stockLevelsSince(c, since); });
}

QFuture<bool> StockQueries::barcodeInUse(const QString& barcode) const {
    return db_.run([barcode](Conn& c) { return barcodeInUse(c, barcode); });
}

namespace {

// The products a write touched: a movement names its product; a product row is its own. A
// movement rewritten in place might have moved to another product, so that is not followed.
std::optional<QSet<QString>> touchedProducts(Conn& conn, const std::string& table,
                                             const TableRowWrites& rows) {
    const bool movements = table == StockMovement::table().sqlName;
    if (movements && rows.updated) return std::nullopt;
    SqlParams rowids;
    for (qint64 rowid : rows.rowids) rowids.push_back(rowid);
    const QString sql = movements ? QStringLiteral(
                                        "SELECT DISTINCT product_id FROM stock_movements "
                                        "WHERE rowid IN (%1)")
                                  : QStringLiteral("SELECT id FROM products WHERE rowid IN (%1)");
    const QueryResult result = conn.query(sql.arg(placeholders(rowids.size())), rowids);
    QSet<QString> ids;
    for (const auto& row : result.rows()) ids.insert(sqlToText(row.front()));
    return ids;
}

}  // namespace

Stream<CatalogueRows> StockQueries::watchCatalogue() const {
    return db_.watch<CatalogueRows>(
        reads<Product, StockMovement>(), [](Conn& c) { return catalogue(c); },
        KeyedRefresh<CatalogueRows>{&touchedProducts, &refreshCatalogue});
}

Stream<std::vector<InventoryMovement>> StockQueries::watchInventoryMovements(
    const QString& productId) const {
    return db_.watch<std::vector<InventoryMovement>>(
        reads<StockMovement>(), [productId](Conn& c) { return inventoryMovements(c, productId); });
}

}  // namespace quillo
