#include "core/database/stock_queries.h"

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
    "ORDER BY p.name COLLATE NOCASE");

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

std::vector<CatalogProduct> StockQueries::catalogue(Conn& conn) {
    const QueryResult result = conn.query(kCatalogueSql);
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

QFuture<bool> StockQueries::barcodeInUse(const QString& barcode) const {
    return db_.run([barcode](Conn& c) { return barcodeInUse(c, barcode); });
}

Stream<std::vector<CatalogProduct>> StockQueries::watchCatalogue() const {
    return db_.watch<std::vector<CatalogProduct>>(reads<Product, StockMovement>(),
                                                  [](Conn& c) { return catalogue(c); });
}

Stream<std::vector<InventoryMovement>> StockQueries::watchInventoryMovements(
    const QString& productId) const {
    return db_.watch<std::vector<InventoryMovement>>(
        reads<StockMovement>(), [productId](Conn& c) { return inventoryMovements(c, productId); });
}

}  // namespace quillo
