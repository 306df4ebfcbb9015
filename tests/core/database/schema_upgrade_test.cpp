/*
 * Tests that upgrading an older store file ends with the current schema. Fixtures are built from
 * the table registry as each older version left them, then upgraded through AppDatabase or
 * upgradeSchema. The result is compared with a freshly created schema, with a golden statement
 * log, and with hand-written lists of added columns. RawFile opens the same file beside the data
 * layer, and its statement trace records the SQL an upgrade runs. Each fixture's RawFile is closed
 * by scope before AppDatabase opens that path, and the AppDatabase goes out of scope before the
 * file is reopened raw to inspect it.
 */
#include "core/database/app_database.h"
#include "core/database/schema_migrations.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace quillo;
using namespace quillo::test;

namespace {

// A store file opened directly, beside the data layer, to build fixtures and look at results.
class RawFile {
public:
    // Opens the file read-write, creating it if absent, and wraps the same handle in a Conn, so
    // statements run through conn() are seen by the trace that startLog installs.
    explicit RawFile(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        conn_ = std::make_unique<Conn>(db_);
    }
    ~RawFile() {
        // The Conn is destroyed first, while the handle it wraps is still open; sqlite3_close_v2
        // then closes the handle.
        conn_.reset();
        sqlite3_close_v2(db_);
    }
    Conn& conn() { return *conn_; }
    sqlite3* handle() { return db_; }

    // Every statement prepared from here on, as written.
    const QStringList& startLog() {
        // Installs the trace with this object as context, so the RawFile must outlive any
        // statement it logs. The returned reference grows as statements run, and statements run
        // before this call are not in it.
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &RawFile::onStatement, this);
        return log_;
    }

private:
    // For SQLITE_TRACE_STMT the last argument is the statement's unexpanded SQL text, so bound
    // values appear as "?". The statement pointer is ignored, and the callback returns 0 as the
    // trace interface requires.
    static int onStatement(unsigned, void* self, void*, void* sql) {
        static_cast<RawFile*>(self)->log_ << QString::fromUtf8(static_cast<const char*>(sql));
        return 0;
    }
    sqlite3* db_ = nullptr;
    std::unique_ptr<Conn> conn_;
    QStringList log_;
};

SqlParam sampleValue(const ColumnInfo& c) {
    // Every table's "id" column gets the same value, so each fixture row can be fetched with
    // getById("old-1"). The other columns get a fixed value chosen by their kind, with DateTime
    // stored as an integer.
    if (std::string_view(c.sqlName) == "id") return QStringLiteral("old-1");
    switch (c.kind) {
        case ColumnKind::Text:
            return QStringLiteral("old");
        case ColumnKind::Integer:
        case ColumnKind::Flag:
            return 7;
        case ColumnKind::Real:
            return 1.5;
        case ColumnKind::DateTime:
            return qint64{1748779200};
    }
    // Reached only for a kind the switch does not name, and binds SQL NULL.
    return std::nullopt;
}

// A file as version `version` left it: the tables and columns of that version in declared order,
// one row per table holding only the values an insert requires.
void buildFixture(Conn& c, int version) {
    // Tables and columns newer than the version are skipped. Every older column gets its
    // definition, but only required-on-insert columns are named in the INSERT, so the rest take
    // their defaults. The PRIMARY KEY clause assumes every registered table has an "id" column.
    for (const TableInfo* t : tableRegistry()) {
        if (t->since > version) continue;
        QStringList defs, names, marks;
        SqlParams values;
        for (const ColumnInfo& col : t->columns) {
            if (col.since > version) continue;
            defs << columnDefinitionSql(col);
            if (!col.requiredOnInsert()) continue;
            names << QStringLiteral("\"%1\"").arg(QLatin1String(col.sqlName));
            marks << QStringLiteral("?");
            values.push_back(sampleValue(col));
        }
        c.executeScript(QStringLiteral("CREATE TABLE \"%1\" (%2, PRIMARY KEY (\"id\"));")
                            .arg(QLatin1String(t->sqlName), defs.join(QStringLiteral(", "))));
        c.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(QLatin1String(t->sqlName), names.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", "))),
                  values);
    }
    // Set last, with the number formatted into the text, so the file reports the version whose
    // shape it has.
    c.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

void writeFixture(const QString& path, int version) {
    // The RawFile is destroyed on return, which closes the file before the test opens it another
    // way.
    RawFile file(path);
    buildFixture(file.conn(), version);
}

// PRAGMA table_info of a table, one "name type notnull default pk" text per column.
QStringList columnsOf(Conn& c, const QString& table) {
    QStringList out;
    // table_info rows are (cid, name, type, notnull, dflt_value, pk). Index 0 is dropped, and a
    // NULL default prints as "-" so it cannot be confused with a text default.
    const QueryResult info = c.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    for (const auto& row : info.rows())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(sqlToText(row[1]), sqlToText(row[2]), sqlToText(row[3]),
                        sqlIsNull(row[4]) ? QStringLiteral("-") : sqlToText(row[4]),
                        sqlToText(row[5]));
    return out;
}

// The columns of a table as a new file has them, in the order an upgrade from `from` leaves
// them: a table the file already had keeps its columns and gains the later ones at its end, in
// the order of the steps that add them; a table made during the upgrade is made whole.
QStringList expectedColumnsAfterUpgrade(Conn& fresh, const TableInfo& t, int from) {
    // A table made after `from` is created whole, in its current order. Otherwise column positions
    // are stably sorted by max(since, from): every column the file already had ties at `from` and
    // keeps its declared order, and later ones follow by their step. For example, columns with
    // since 1, 3, 2, 5 and from = 2 get keys 2, 3, 2, 5, giving the order 0, 2, 1, 3. current[i]
    // is indexed by declaration position, so this relies on the fresh schema listing columns in
    // registry order.
    const QStringList current = columnsOf(fresh, QLatin1String(t.sqlName));
    if (t.since > from) return current;
    std::vector<int> order(t.columns.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int sa = std::max(t.columns[a].since, from);
        const int sb = std::max(t.columns[b].since, from);
        return sa < sb;
    });
    QStringList out;
    for (int i : order) out << current[i];
    return out;
}

SqlValue defaultValueOf(const ColumnInfo& c) {
    // No default literal means the column reads back as SQL NULL.
    if (c.defaultLiteral == nullptr) return std::monostate{};
    const QString literal = QString::fromUtf8(c.defaultLiteral);
    // A quoted literal loses its first and last characters to give the text value, so 'STANDARD'
    // becomes STANDARD. Any other literal is read as an integer.
    if (literal.startsWith(QLatin1Char('\''))) return literal.mid(1, literal.size() - 2);
    return literal.toLongLong();
}

qint64 versionOf(Conn& c) {
    return c.queryInteger(QStringLiteral("PRAGMA user_version"));
}

// The names of the indexes the program made (not SQLite's own), in name order.
QStringList indexesOf(Conn& c) {
    QStringList names;
    const QueryResult rows = c.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    for (const auto& row : rows.rows()) names << sqlToText(row[0]);
    return names;
}

QStringList schemaOf(Conn& c) {
    QStringList out;
    // Every schema object's name and CREATE text, ordered by name. Equal lists before and after a
    // run mean no table, index or column changed.
    const QueryResult master =
        c.query(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    for (const auto& row : master.rows())
        out << sqlToText(row[0]) + QStringLiteral(": ") + sqlToText(row[1]);
    return out;
}

}  // namespace

// The loops below follow the current version and the registry; this pins what they are.
TEST(SchemaUpgradeTest, TheCurrentSchemaIsVersion18WithTwentyNineTables) {
    // The from-loops and the hard-coded per-version cases below cover versions up to this number
    // and this set of tables.
    EXPECT_EQ(AppDatabase::kSchemaVersion, 18);
    EXPECT_EQ(tableRegistry().size(), 29u);
}

// For every version from 1 to the one before current, a fixture is opened through AppDatabase,
// which must leave the current version. The file is then reopened raw and compared table by table
// with a fresh schema: table count, index names, column order and definitions, and the new
// columns' values in the old row.
TEST(SchemaUpgradeTest, EveryOlderVersionEndsWithTheNewSchemaAddedColumnsLastDefaultsInOldRows) {
    // The in-memory fresh schema is the reference the upgraded files are compared with.
    RawFile fresh(QStringLiteral(":memory:"));
    createSchema(fresh.conn());

    for (int from = 1; from < AppDatabase::kSchemaVersion; ++from) {
        SCOPED_TRACE(from);
        TempFolder folder;
        writeFixture(folder.file(QStringLiteral("quillo.sqlite")), from);
        {
            // The scope ends this AppDatabase before the raw reopen below.
            auto db = AppDatabase::inFolder(folder.path());
            EXPECT_EQ(await(db->run([](Conn& c) { return versionOf(c); })),
                      AppDatabase::kSchemaVersion);
        }
        RawFile upgraded(folder.file(QStringLiteral("quillo.sqlite")));
        Conn& c = upgraded.conn();
        EXPECT_EQ(c.queryInteger(
                      QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")),
                  static_cast<qint64>(tableRegistry().size()));
        // The speed indexes come with the upgrade, outside the ladder.
        EXPECT_EQ(indexesOf(c), indexesOf(fresh.conn()));
        for (const TableInfo* t : tableRegistry()) {
            SCOPED_TRACE(t->sqlName);
            const QString name = QLatin1String(t->sqlName);
            EXPECT_EQ(columnsOf(c, name), expectedColumnsAfterUpgrade(fresh.conn(), *t, from));
            // A table created during the upgrade has no fixture row, so only its columns are
            // checked.
            if (t->since > from) continue;
            // The row the old version wrote keeps its values and takes each new column's default.
            EXPECT_EQ(c.queryInteger(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name)), 1);
            for (const ColumnInfo& col : t->columns) {
                // Columns the old version had hold sampleValue's values. Only the columns added
                // since are checked here.
                if (col.since <= from) continue;
                const QueryResult r = c.query(QStringLiteral("SELECT \"%1\" FROM \"%2\"")
                                                  .arg(QLatin1String(col.sqlName), name));
                // Each table holds exactly the one fixture row, so its first row and only selected
                // column is the value the step's default gave it.
                EXPECT_EQ(r.rows().front().front(), defaultValueOf(col)) << col.sqlName;
            }
        }
    }
}

TEST(SchemaUpgradeTest, OldRowsReadBackAsRowRecordsWithTheDocumentedDefaults) {
    TempFolder folder;
    writeFixture(folder.file(QStringLiteral("quillo.sqlite")), 1);
    {
        RawFile file(folder.file(QStringLiteral("quillo.sqlite")));
        // Confirms that version 1 has nine product columns, so mid(9) below is exactly what the
        // upgrade appended.
        EXPECT_EQ(columnsOf(file.conn(), QStringLiteral("products")).size(), 9);
    }
    auto db = AppDatabase::inFolder(folder.path());
    // The getById reads go through the upgraded file, so the record types must read the columns
    // the upgrade added, filled by their defaults.
    const Product p = await(db->run([](Conn& c) { return c.getById<Product>("old-1"); }));
    EXPECT_EQ(p.productType, "STANDARD");
    EXPECT_EQ(p.reorderLevel, 0);
    EXPECT_FALSE(p.wholesalePriceKobo.has_value());
    EXPECT_FALSE(p.categoryName.has_value());
    const Sale s = await(db->run([](Conn& c) { return c.getById<Sale>("old-1"); }));
    EXPECT_EQ(s.discountKobo, 0);
    EXPECT_EQ(s.salesTaxKobo, 0);
    EXPECT_FALSE(s.shiftId.has_value());
    const QStringList productColumns = await(db->run([](Conn& c) {
        QStringList names;
        const QueryResult info = c.query(QStringLiteral("PRAGMA table_info(\"products\")"));
        for (const auto& row : info.rows()) names << sqlToText(row[1]);
        return names;
    }));
    // The appended columns come in the order of the steps that added them, after every original
    // column.
    EXPECT_EQ(productColumns.mid(9), (QStringList{"category_name", "reorder_level", "image_path",
                                                  "wholesale_price_kobo", "product_type"}));

    TempFolder v8;
    // A version-8 fixture has rows in customers and staff_users, whose later columns are checked
    // here.
    writeFixture(v8.file(QStringLiteral("quillo.sqlite")), 8);
    auto db8 = AppDatabase::inFolder(v8.path());
    const Customer cu = await(db8->run([](Conn& c) { return c.getById<Customer>("old-1"); }));
    EXPECT_EQ(cu.loyaltyTier, "BRONZE");
    EXPECT_EQ(cu.customerGroup, "RETAIL");
    EXPECT_EQ(cu.loyaltyPoints, 0);
    EXPECT_EQ(cu.totalPointsEarned, 0);
    const StaffUser su = await(db8->run([](Conn& c) { return c.getById<StaffUser>("old-1"); }));
    EXPECT_EQ(su.permissionOverrides, "{}");
}

TEST(SchemaUpgradeTest, TheLadderFromVersionOneRunsItsStatementsInOrder) {
    // The fixture is built before logging starts, so the log holds only the upgrade's own
    // statements.
    RawFile file(QStringLiteral(":memory:"));
    buildFixture(file.conn(), 1);
    const QStringList& log = file.startLog();
    upgradeSchema(file.conn(), 1);
    QFile golden(QStringLiteral(QUILLO_TEST_DATA_DIR "/upgrade_from_1.sql"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The golden file ends with a newline, hence the one appended to the joined log.
    EXPECT_EQ((log.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString(),
              golden.readAll().toStdString());
}

// Each case upgrades from a version and extracts, from the statement log, the columns each ALTER
// TABLE ... ADD COLUMN names, in run order. The expected lists show that a step adds a column only
// where its table already existed.
TEST(SchemaUpgradeTest, StepsAddColumnsOnlyToTablesThatExistedBefore) {
    // (from, the columns the run adds), in the order it adds them.
    const std::pair<int, QStringList> cases[] = {
        {5,
         {"sales.shift_id", "sales.customer_id", "sales.customer_name", "sales.discount_kobo",
          "sales.loyalty_points_earned", "sales.loyalty_points_redeemed", "sales.promo_notes",
          "products.wholesale_price_kobo", "products.product_type", "sales.sales_tax_kobo",
          "sale_lines.sales_tax_kobo"}},
        {7,
         {"sales.customer_id", "sales.customer_name", "register_shifts.total_credit_sales_kobo",
          "sales.discount_kobo", "sales.loyalty_points_earned", "sales.loyalty_points_redeemed",
          "sales.promo_notes", "staff_users.permission_overrides", "products.wholesale_price_kobo",
          "products.product_type", "sales.sales_tax_kobo", "sale_lines.sales_tax_kobo"}},
        {14,
         {"customers.customer_group", "products.wholesale_price_kobo", "products.product_type",
          "sales.sales_tax_kobo", "sale_lines.sales_tax_kobo", "returns.sales_tax_kobo",
          "return_lines.sales_tax_kobo"}},
        {17,
         {"sales.sales_tax_kobo", "sale_lines.sales_tax_kobo", "returns.sales_tax_kobo",
          "return_lines.sales_tax_kobo"}},
        {18, {}},
    };
    for (const auto& [from, expected] : cases) {
        SCOPED_TRACE(from);
        RawFile file(QStringLiteral(":memory:"));
        // No fixture is built past 17. For from = 18 the file has version-17 tables but
        // upgradeSchema is told 18, so the case shows that upgradeSchema goes by the version it is
        // given and runs nothing.
        buildFixture(file.conn(), std::min(from, 17));
        const QStringList& log = file.startLog();
        upgradeSchema(file.conn(), from);
        QStringList added;
        // The pattern is anchored at the start of each logged statement and captures the quoted
        // table and column names.
        const QRegularExpression alter(
            QStringLiteral("^ALTER TABLE \"(\\w+)\" ADD COLUMN \"(\\w+)\""));
        for (const QString& sql : log)
            if (auto m = alter.match(sql); m.hasMatch())
                added << m.captured(1) + QLatin1Char('.') + m.captured(2);
        // The lists are compared as joined strings, so a failure prints both whole sequences.
        EXPECT_EQ(added.join(QStringLiteral(", ")).toStdString(),
                  expected.join(QStringLiteral(", ")).toStdString());
        if (from == 18) {
            // From the current version not only are no columns added, no statement runs at all.
            EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST(SchemaUpgradeTest, StepEighteenLooksAtTheFileBeforeAddingTheSalesTaxColumn) {
    // The version-17 fixture is altered so that returns already has the column and return_lines is
    // gone. Step 18 must read the table list once, then check each table present with table_info
    // and alter only those that lack the column. The log shows no table_info for return_lines, no
    // ALTER for returns, and no statement after the last check.
    RawFile file(QStringLiteral(":memory:"));
    buildFixture(file.conn(), 17);
    file.conn().executeScript(QStringLiteral(
        "ALTER TABLE \"returns\" ADD COLUMN \"sales_tax_kobo\" INTEGER NOT NULL DEFAULT 0;"
        "DROP TABLE \"return_lines\";"));
    const QStringList& log = file.startLog();
    upgradeSchema(file.conn(), 17);
    const QStringList expected = {
        "SELECT name FROM sqlite_master WHERE type='table'",
        "PRAGMA table_info(\"sales\")",
        "ALTER TABLE \"sales\" ADD COLUMN \"sales_tax_kobo\" INTEGER NOT NULL DEFAULT 0;",
        "PRAGMA table_info(\"sale_lines\")",
        "ALTER TABLE \"sale_lines\" ADD COLUMN \"sales_tax_kobo\" INTEGER NOT NULL DEFAULT 0;",
        "PRAGMA table_info(\"returns\")",
    };
    EXPECT_EQ(log.join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

// A current file that lacks a speed index gets it back. A file from a newer build is not touched
// at all: it keeps its schema and its version, so that build does not run its own later steps
// again over columns that exist.
TEST(SchemaUpgradeTest, NewerFilesKeepTheirSchemaAndVersionAndStillSell) {
    // The index is rebuilt for a file at the current version, and left absent for a file claiming
    // a newer one.
    struct Case {
        int version;
        bool indexMadeAgain;
    };
    for (const Case& c : {Case{18, true}, Case{20, false}}) {
        SCOPED_TRACE(c.version);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("quillo.sqlite"));
        QStringList schemaBefore;
        // SQLite bumps schema_version on every schema change, so an equal value afterwards shows
        // that no DDL ran at all, even DDL that was later undone.
        qint64 cookieBefore = 0;
        {
            RawFile file(path);
            createSchema(file.conn());
            // Drops one of the speed indexes and sets the version the case names.
            file.conn().executeScript(
                QStringLiteral("DROP INDEX \"idx_stock_movements_product_quantity\";"
                               "PRAGMA user_version = %1;")
                    .arg(c.version));
            schemaBefore = schemaOf(file.conn());
            cookieBefore = file.conn().queryInteger(QStringLiteral("PRAGMA schema_version"));
        }
        {
            auto db = AppDatabase::inFolder(folder.path());
            // The reported version is the file's own and is not lowered to this build's.
            EXPECT_EQ(await(db->run([](Conn& c) { return versionOf(c); })), c.version);
            // A newer file still sells: a sale's rows go in with this build's columns.
            await(db->run([](Conn& conn) {
                // The insert names only columns this build knows, and it must succeed on the newer
                // file too.
                conn.execute(QStringLiteral(
                    "INSERT INTO stock_movements (id, product_id, movement_type, quantity_delta, "
                    "reference_type, reference_id, occurred_at) "
                    "VALUES ('m1', 'p1', 'OUT', -1, 'SALE', 's1', 0)"));
            }));
        }
        RawFile after(path);
        EXPECT_EQ(indexesOf(after.conn())
                      .contains(QStringLiteral("idx_stock_movements_product_quantity")),
                  c.indexMadeAgain);
        if (!c.indexMadeAgain) {
            EXPECT_EQ(schemaOf(after.conn()), schemaBefore);
            EXPECT_EQ(after.conn().queryInteger(QStringLiteral("PRAGMA schema_version")),
                      cookieBefore);
        }
        EXPECT_EQ(versionOf(after.conn()), c.version);
    }
}

// A version-13 file already has products.product_type, so the step that adds it fails with a
// duplicate column. Opening must throw on every call, with the same message each time, leave the
// database in the Failed state, and leave the file's version and whole schema as before, including
// what earlier steps had changed.
TEST(SchemaUpgradeTest, AFailingStepLeavesTheFileExactlyAsItWasAndFailsEveryStatement) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("quillo.sqlite"));
    QStringList schemaBefore;
    {
        // A version-13 file that somehow already has a column step 15 adds.
        RawFile file(path);
        buildFixture(file.conn(), 13);
        file.conn().executeScript(QStringLiteral(
            "ALTER TABLE \"products\" ADD COLUMN \"product_type\" TEXT NOT NULL DEFAULT "
            "'STANDARD';"));
        schemaBefore = schemaOf(file.conn());
    }
    QString firstError;
    {
        auto db = AppDatabase::inFolder(folder.path());
        // A second call after the failure must throw the first error's message again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                await(db->run([](Conn& c) { return versionOf(c); }));
                // Reached only if the call returned without throwing.
                ADD_FAILURE() << "the upgrade did not fail";
            } catch (const DatabaseError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("duplicate column name")))
                    << e.message().toStdString();
                if (attempt == 0) firstError = e.message();
                EXPECT_EQ(e.message(), firstError);
            }
        }
        EXPECT_EQ(db->state(), AppDatabase::State::Failed);
    }
    RawFile after(path);
    EXPECT_EQ(versionOf(after.conn()), 13);
    // Step 14's column and table, which ran before the failure, are gone too.
    EXPECT_EQ(schemaOf(after.conn()), schemaBefore);
}

TEST(SchemaUpgradeTest, OpeningACurrentFileMakesAMissingSpeedIndexAgain) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("quillo.sqlite"));
    {
        RawFile file(path);
        createSchema(file.conn());
        // The version is set explicitly, so the file reads as current with one index missing.
        file.conn().executeScript(
            QStringLiteral("DROP INDEX \"idx_sales_receipt_number\"; PRAGMA user_version = 18;"));
    }
    {
        auto db = AppDatabase::inFolder(folder.path());
        EXPECT_EQ(await(db->run([](Conn& c) { return versionOf(c); })), 18);
    }
    RawFile after(path);
    QStringList indexes;
    // The same query as indexesOf. The expected list pins every speed index a current file must
    // end with, the dropped one included.
    const QueryResult rows = after.conn().query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    for (const auto& row : rows.rows()) indexes << sqlToText(row[0]);
    EXPECT_EQ(indexes,
              (QStringList{"idx_product_batches_product", "idx_return_lines_return_id",
                           "idx_returns_original_sale_id", "idx_sale_lines_sale_id",
                           "idx_sale_payments_sale_id", "idx_sales_completed_at",
                           "idx_sales_receipt_number", "idx_stock_movements_product_quantity",
                           "idx_sync_outbox_delivery", "idx_sync_outbox_event_type"}));
}
