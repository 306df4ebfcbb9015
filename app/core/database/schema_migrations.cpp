#include "core/database/schema_migrations.h"

#include "core/database/conn.h"

#include <QSet>

namespace quillo {

void createSchema(Conn& conn) {
    for (const TableInfo* table : tableRegistry()) conn.executeScript(createTableSql(*table));
    createSpeedIndexes(conn);
}

void createSpeedIndexes(Conn& conn) {
    // Stock on hand is the sum of a product's movements, kept for ever: the sale's stock check,
    // the live catalogue and the stock levels read it from the index alone. Every sale line
    // draws its product's lots down; lots are never deleted either.
    conn.executeScript(
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_stock_movements_product_quantity\" "
                       "ON \"stock_movements\" (\"product_id\", \"quantity_delta\");"
                       "CREATE INDEX IF NOT EXISTS \"idx_product_batches_product\" "
                       "ON \"product_batches\" (\"product_id\");"));
    // Finding a sale by its receipt number with its lines, and the units already returned
    // against it, for the returns lookup.
    conn.executeScript(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS \"idx_sales_receipt_number\" ON \"sales\" (\"receipt_number\");"
        "CREATE INDEX IF NOT EXISTS \"idx_sale_lines_sale_id\" ON \"sale_lines\" (\"sale_id\");"
        "CREATE INDEX IF NOT EXISTS \"idx_returns_original_sale_id\" "
        "ON \"returns\" (\"original_sale_id\");"
        "CREATE INDEX IF NOT EXISTS \"idx_return_lines_return_id\" "
        "ON \"return_lines\" (\"return_id\");"));
    // The management reports select sales by completion time, then their payments; without
    // these every report of a day reads the whole sales or sale payments table.
    conn.executeScript(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS \"idx_sales_completed_at\" ON \"sales\" (\"completed_at\");"
        "CREATE INDEX IF NOT EXISTS \"idx_sale_payments_sale_id\" "
        "ON \"sale_payments\" (\"sale_id\");"));
    // A sync run follows every sale: it counts the outbox rows not yet delivered, reads the
    // oldest of them but those it set aside, and asks whether the catalogue was ever queued. The
    // delivery time stands after the payload in a row, so without these every run read every
    // payload the outbox holds, or at least every row; with the id in the first, the rows set
    // aside are passed over without reading them at all.
    conn.executeScript(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS \"idx_sync_outbox_delivery\" ON \"sync_outbox\" "
        "(\"acknowledged_at\", \"created_at\", \"id\");"
        "CREATE INDEX IF NOT EXISTS \"idx_sync_outbox_event_type\" ON \"sync_outbox\" "
        "(\"event_type\");"));
}

namespace {

// The statements of the ladder. Tables and columns come from the schema description, so a table
// made by a step has its current definition and an added column its current column definition.
class Ladder {
public:
    explicit Ladder(Conn& conn) : conn_(conn) {}

    void create(const char* table) { conn_.executeScript(createTableSql(tableInfo(table))); }

    void add(const char* table, const char* column) {
        const TableInfo& info = tableInfo(table);
        const ColumnInfo* c = info.column(column);
        if (c == nullptr)
            throw StateError(QStringLiteral("The schema has no column %1.%2.")
                                 .arg(QLatin1String(table), QLatin1String(column)));
        conn_.executeScript(addColumnSql(info, *c));
    }

    QSet<QString> tableNames() {
        QSet<QString> names;
        const QueryResult result =
            conn_.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        for (const auto& row : result.rows()) names.insert(sqlToText(row.front()));
        return names;
    }

    // A table missing from `names` counts as having the column: there is nothing to add it to.
    bool hasColumn(const QSet<QString>& names, const char* table, const char* column) {
        if (!names.contains(QLatin1String(table))) return true;
        const QueryResult info =
            conn_.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QLatin1String(table)));
        const int nameAt = info.columnIndex(QStringLiteral("name"));
        for (const auto& row : info.rows())
            if (sqlToText(row[static_cast<std::size_t>(nameAt)]) == QLatin1String(column))
                return true;
        return false;
    }

private:
    static const TableInfo& tableInfo(const char* table) {
        const TableInfo* info = tableNamed(table);
        if (info == nullptr)
            throw StateError(
                QStringLiteral("The schema has no table %1.").arg(QLatin1String(table)));
        return *info;
    }

    Conn& conn_;
};

}  // namespace

// Step N runs when the file is older than N. Where a step adds a column to a table that an
// earlier step of the same run may have just created (with the column already in it), the
// condition on `from` or the look at the file's tables keeps the column from being added twice.
void upgradeSchema(Conn& conn, int from) {
    Ladder l(conn);
    if (from < 2) l.add("products", "category_name");
    if (from < 3) l.add("products", "reorder_level");
    if (from < 4) l.create("store_settings");
    if (from < 5) l.add("products", "image_path");
    if (from < 6) {
        l.create("staff_users");
        l.create("register_shifts");
        l.create("cash_drawer_movements");
        l.create("held_orders");
        l.create("held_order_lines");
        l.add("sales", "shift_id");
    }
    if (from < 8) {
        l.add("sales", "customer_id");
        l.add("sales", "customer_name");
        if (from >= 6) l.add("register_shifts", "total_credit_sales_kobo");
        l.create("customers");
        l.create("customer_transactions");
        l.create("sale_payments");
        l.create("suppliers");
        l.create("purchase_orders");
        l.create("purchase_order_lines");
    }
    if (from < 9) {
        l.add("sales", "discount_kobo");
        l.add("sales", "loyalty_points_earned");
        l.add("sales", "loyalty_points_redeemed");
        l.add("sales", "promo_notes");
        if (from >= 8) {
            l.add("customers", "loyalty_points");
            l.add("customers", "loyalty_tier");
            l.add("customers", "total_points_earned");
        }
        l.create("promotions");
        l.create("loyalty_points_ledger");
    }
    if (from < 10) {
        l.create("returns");
        l.create("return_lines");
    }
    if (from < 11) l.create("product_batches");
    if (from < 12) {
        l.create("branches");
        l.create("stock_transfers");
        l.create("stock_transfer_lines");
    }
    if (from < 13) l.create("categories");
    if (from < 14) {
        if (from >= 6) l.add("staff_users", "permission_overrides");
        l.create("staff_access_events");
    }
    if (from < 15) {
        const QSet<QString> names = l.tableNames();
        if (names.contains(QStringLiteral("customers")) && from >= 8)
            l.add("customers", "customer_group");
        if (names.contains(QStringLiteral("products"))) {
            l.add("products", "wholesale_price_kobo");
            l.add("products", "product_type");
        }
        l.create("product_bundle_items");
    }
    if (from < 16) l.create("cloud_links");
    if (from < 18) {
        const QSet<QString> names = l.tableNames();
        for (const char* table : {"sales", "sale_lines", "returns", "return_lines"})
            if (!l.hasColumn(names, table, "sales_tax_kobo")) l.add(table, "sales_tax_kobo");
    }
}

}  // namespace quillo
