/*
 * Checks that BackupCodec refuses a packed database that does not fit the live store, and that it
 * upgrades an older one inside the verified copy. Each fixture test rebuilds one store file with
 * createStoreFile, reshapes it with SQL, then packs it with archiveOf. archiveOf wraps the file
 * and any picture entries under a manifest from manifestFor, taking the product count from the
 * file itself. inspectArchive turns whatever inspectBytes throws into its display text, or "" on
 * success. Case tables pair each change with the exact text expected, so a reworded message fails
 * here too.
 */
#include "core/backup/backup_codec.h"

#include "backup_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quillo;
using namespace quillo::test;

namespace {

using Json = nlohmann::ordered_json;

// An entry name of "images/" plus 64 characters plus ".png"; kOtherPicture differs in both name
// and extension, so it stands for a second, distinct entry.
const QString kPicture =
    QStringLiteral("images/") + QString(64, QLatin1Char('a')) + QStringLiteral(".png");
const QString kOtherPicture =
    QStringLiteral("images/") + QString(64, QLatin1Char('b')) + QStringLiteral(".jpg");

// Every test in this fixture rebuilds the single file named by database() inside its own temporary
// folder.
class DatabaseChecksTest : public ::testing::Test {
protected:
    QString database() const { return folder_.file(QStringLiteral("quillo.sqlite")); }

    // The database file packed by hand with the given pictures, under a truthful manifest.
    QByteArray archiveOf(BackupEntries pictures, const Json& photos,
                         const std::function<void(Json&)>& editManifest = {}) {
        // The real row count goes into the manifest, so a manifest left unedited agrees with the
        // packed file; the inner scope closes the connection before the file's bytes are read.
        qint64 products = 0;
        {
            RawDatabase db(database());
            products = db.text(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong();
        }
        // Pictures come first and the database is appended last; the upgrade test reads the
        // database back as the last verified file.
        BackupEntries entries = std::move(pictures);
        entries.emplace_back(QStringLiteral("quillo.sqlite"), readAll(database()));
        // manifestFor declares schemaVersion 14 and zero sales and staff; editManifest runs after
        // it, so a case can make the manifest untruthful, e.g. staff_users 1 over an empty table.
        Json manifest = manifestFor(entries, products, photos);
        if (editManifest) editManifest(manifest);
        return BackupCodec::encode(entries, manifest);
    }

    TempFolder folder_;
};

// "" when inspectBytes accepts the archive, else the display text of what it threw.
QString inspectArchive(const QByteArray& archive) {
    return failureOf([&] { BackupCodec::inspectBytes(archive, kConfigReader); });
}

// One manifest photo record: a product id and the archive entry that holds its picture.
Json photo(const char* productId, const QString& entry) {
    return {{"productId", productId}, {"entry", entry.toStdString()}};
}

// The upgrade map has exactly three keys, 15, 16 and 17, each holding the statements that lead on
// from that version.
TEST(SnapshotUpgrades, StepsComeFromTheSchemaDescription) {
    const auto& steps = BackupCodec::schemaUpgrades();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(
        steps.at(15),
        QStringList{QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"cloud_links\" (\"id\" TEXT NOT NULL, \"api_base_url\" "
            "TEXT NOT NULL, \"device_token\" TEXT NOT NULL, \"hardware_id\" TEXT NOT NULL, "
            "\"linked_at\" INTEGER NOT NULL, \"pull_cursor\" TEXT NULL, PRIMARY KEY (\"id\"));")});
    // Version 16 needs no SQL, yet its key must still be present in the map.
    EXPECT_TRUE(steps.at(16).isEmpty());
    QStringList added;
    // One ALTER per table in this order; QStringList comparison is order-sensitive, so a reordered
    // step fails.
    for (const char* table : {"sales", "sale_lines", "returns", "return_lines"})
        added << QStringLiteral(
                     "ALTER TABLE \"%1\" ADD COLUMN \"sales_tax_kobo\" INTEGER NOT NULL DEFAULT 0;")
                     .arg(QLatin1String(table));
    EXPECT_EQ(steps.at(17), added);
}

// For each older version, one row goes into every table that later gains sales_tax_kobo; the
// verified copy must then reach version 18 with the new table empty and each new column at 0.
TEST_F(DatabaseChecksTest, OlderDatabasesAreUpgradedInTheVerifiedCopy) {
    for (int version : {15, 16, 17}) {
        SCOPED_TRACE(version);
        // Removed first, so each version starts from an empty file rather than the last
        // iteration's.
        QFile::remove(database());
        createStoreFile(database());
        downgradeStoreFile(database(), version);
        {
            RawDatabase db(database());
            Conn& c = db.conn();
            c.execute(QStringLiteral(
                "INSERT INTO sales (id, receipt_number, subtotal_kobo, vat_kobo, total_kobo, "
                "payment_method, completed_at) VALUES ('s1', 'R-1', 100, 7, 107, 'cash', 1)"));
            // Product p1 and sale s1 exist, so the lines and the return that point at them leave
            // no dangling reference for the check shown in the last test.
            insertProduct(c, QStringLiteral("p1"), std::nullopt);
            c.execute(QStringLiteral(
                "INSERT INTO sale_lines (id, sale_id, product_id, product_name, quantity, "
                "unit_price_kobo, line_total_kobo, vat_kobo) VALUES ('l1', 's1', 'p1', 'P', 1, "
                "100, 100, 7)"));
            c.execute(QStringLiteral(
                "INSERT INTO returns (id, return_number, original_sale_id, subtotal_kobo, "
                "vat_kobo, "
                "total_refund_kobo, refund_method, reason, created_at) VALUES ('r1', 'RT-1', 's1', "
                "100, 7, 107, 'CASH', 'DAMAGED', 2)"));
            c.execute(QStringLiteral(
                "INSERT INTO return_lines (id, return_id, product_id, product_name, quantity, "
                "unit_price_kobo, line_total_kobo, vat_kobo, restock_action) VALUES ('rl1', 'r1', "
                "'p1', 'P', 1, 100, 100, 7, 'RESTOCK')"));
        }
        const QByteArray original = readAll(database());
        // The manifest claims one sale to match the row inserted above; products is read from the
        // file as 1.
        const QByteArray archive =
            archiveOf({}, Json::array(), [](Json& m) { m["counts"]["sales"] = 1; });

        // inspectBytes throws on refusal, which would fail this test outright.
        const VerifiedBackup verified = BackupCodec::inspectBytes(archive, kConfigReader);
        // The upgrade is applied to the copy, so its bytes must differ from the file that was
        // packed.
        EXPECT_NE(verified.files.back().second, original);
        writeFile(folder_.file(QStringLiteral("upgraded.sqlite")), verified.files.back().second);
        RawDatabase upgraded(folder_.file(QStringLiteral("upgraded.sqlite")));
        EXPECT_EQ(upgraded.text(QStringLiteral("PRAGMA user_version")), QStringLiteral("18"));
        EXPECT_EQ(upgraded.text(QStringLiteral("SELECT COUNT(*) FROM cloud_links")),
                  QStringLiteral("0"));
        for (const char* table : {"sales", "sale_lines", "returns", "return_lines"}) {
            // Each table holds one row, so "0" means that single row took the column's default.
            const QString sql = QStringLiteral("SELECT group_concat(sales_tax_kobo) FROM %1");
            EXPECT_EQ(upgraded.text(sql.arg(QLatin1String(table))), QStringLiteral("0")) << table;
        }
    }
}

// Step 17 adds the column to sales before returns; returns already has it, so its ALTER fails.
// sales then still lacks the column and the version stays 17, so the whole step is undone
// together.
TEST_F(DatabaseChecksTest, AFailingUpgradeStepLeavesTheFileAsItWas) {
    createStoreFile(database());
    downgradeStoreFile(database(), 17);
    // A column the step is about to add is already there: its ALTER fails.
    RawDatabase(database())
        .conn()
        .executeScript(QStringLiteral(
            "ALTER TABLE returns ADD COLUMN \"sales_tax_kobo\" INTEGER NOT NULL DEFAULT 0;"));
    // The SQLite error text surfaces in the display text, hence the substring match.
    EXPECT_TRUE(failureOf([&] {
                    BackupCodec::upgradeSnapshot(database());
                }).contains(QStringLiteral("duplicate column")));
    RawDatabase db(database());
    EXPECT_EQ(db.text(QStringLiteral("PRAGMA user_version")), QStringLiteral("17"));
    EXPECT_EQ(db.text(QStringLiteral(
                  "SELECT COUNT(*) FROM pragma_table_info('sales') WHERE name = 'sales_tax_kobo'")),
              QStringLiteral("0"));
}

// Each case runs its SQL over a fresh store holding p1, which points at the packed picture, and
// p2, which has an empty image path; an empty expected failure means the archive must be accepted.
TEST_F(DatabaseChecksTest, DatabasesThatMustNotReplaceTheStoreAreRefused) {
    const QString versionRefusal = QStringLiteral(
        "FormatException: This backup was made by an app version that cannot be restored here.");
    const QString schemaMismatch =
        QStringLiteral("FormatException: Backup database schema does not match this application.");
    const QString executable =
        QStringLiteral("FormatException: Unexpected executable schema in backup.");
    const QString pictures =
        QStringLiteral("FormatException: Backup product pictures do not match its catalogue.");
    const QString incomplete =
        QStringLiteral("FormatException: Backup picture references are incomplete.");
    // mid(7) drops the 7 characters of "images/", so p1's path names the packed entry kPicture by
    // its bare file name.
    const QString backupImage = QStringLiteral("backup-image:") + kPicture.mid(7);
    // what labels the trace, sql reshapes the store, pictures are packed beside it, photos and
    // manifest shape the manifest, and failure is the expected text.
    struct Case {
        const char* what;
        QStringList sql;
        BackupEntries pictures;
        Json photos;
        QString failure;
        std::function<void(Json&)> manifest = {};
    };
    const BackupEntries onePicture{{kPicture, QByteArray("png")}};
    // One sync_outbox row whose payload text is spliced straight into the SQL.
    const auto event = [](const QString& payload) {
        return QStringLiteral(
                   "INSERT INTO sync_outbox (id, event_type, aggregate_id, payload_json, "
                   "created_at) VALUES ('evt-1', 'sale.created', 's1', '%1', 1)")
            .arg(payload);
    };
    // Each event case appends its own reason to this shared prefix.
    const QString unsendable = QStringLiteral(
        "FormatException: This backup holds a sync event that cannot be sent "
        "(evt-1): The event's data ");
    // Versions 14 and 19 lie just outside the accepted 15 to 18; an extra or a dropped table reads
    // as incomplete, but a renamed one as a mismatch; the final case must pass with a relative
    // path, a web address and an event nested four levels deep.
    const Case cases[] = {
        {"an event 100,000 arrays deep",
         {event(QString(100'000, u'[') + QString(100'000, u']'))},
         {},
         Json::array(),
         unsendable + "is nested deeper than 16 levels."},
        {"an event that is not JSON",
         {event("{\"total\": 5")},
         {},
         Json::array(),
         unsendable + "is not valid JSON."},
        {"an event that is not an object",
         {event("[1]")},
         {},
         Json::array(),
         unsendable + "is not a JSON object."},
        {"version 14", {"PRAGMA user_version = 14"}, {}, Json::array(), versionRefusal},
        {"version 19", {"PRAGMA user_version = 19"}, {}, Json::array(), versionRefusal},
        {"extra table",
         {"CREATE TABLE extra (x)"},
         {},
         Json::array(),
         QStringLiteral("FormatException: Backup database schema is incomplete.")},
        {"missing table",
         {"DROP TABLE categories"},
         {},
         Json::array(),
         QStringLiteral("FormatException: Backup database schema is incomplete.")},
        {"renamed table",
         {"ALTER TABLE categories RENAME TO kategories"},
         {},
         Json::array(),
         schemaMismatch},
        {"missing column",
         {"ALTER TABLE products DROP COLUMN category_name"},
         {},
         Json::array(),
         schemaMismatch},
        {"extra column",
         {"ALTER TABLE sales ADD COLUMN till_note TEXT"},
         {},
         Json::array(),
         schemaMismatch},
        {"trigger",
         {"CREATE TRIGGER t AFTER INSERT ON sales BEGIN SELECT 1; END"},
         {},
         Json::array(),
         executable},
        {"view", {"CREATE VIEW v AS SELECT id FROM products"}, {}, Json::array(), executable},
        {"cloud link",
         {"INSERT INTO cloud_links VALUES ('l1', 'https://api', 'token', 'hw', 1, NULL)"},
         {},
         Json::array(),
         QStringLiteral("FormatException: This backup holds a till's own cloud link, which must "
                        "not be imported.")},
        {"count mismatch",
         {},
         {},
         Json::array(),
         QStringLiteral("FormatException: Backup record counts do not match."),
         [](Json& m) { m["counts"]["staff_users"] = 1; }},
        {"repeated product",
         {},
         onePicture,
         Json::array({photo("p1", kPicture), photo("p1", kPicture)}),
         pictures},
        {"picture entry missing", {}, {}, Json::array({photo("p1", kPicture)}), pictures},
        {"entry outside images/",
         {},
         {},
         Json::array({photo("p1", QStringLiteral("quillo.sqlite"))}),
         pictures},
        {"photo not text",
         {},
         onePicture,
         Json::array({{{"productId", 1}, {"entry", kPicture.toStdString()}}}),
         pictures},
        {"row names another picture",
         {},
         {{kOtherPicture, "jpg"}},
         Json::array({photo("p1", kOtherPicture)}),
         pictures},
        {"unknown product", {}, onePicture, Json::array({photo("nobody", kPicture)}), pictures},
        {"unreferenced picture entry",
         {},
         {{kPicture, "png"}, {kOtherPicture, "jpg"}},
         Json::array({photo("p1", kPicture)}),
         incomplete},
        {"packed row not listed",
         {"UPDATE products SET image_path = 'backup-image:x.png' WHERE id = 'p2'"},
         onePicture,
         Json::array({photo("p1", kPicture)}),
         incomplete},
        {"Windows path",
         {"UPDATE products SET image_path = 'C:\\Pictures\\p2.png' WHERE id = 'p2'"},
         onePicture,
         Json::array({photo("p1", kPicture)}),
         QStringLiteral("FormatException: Backup contains a non-portable picture path.")},
        {"the same, all portable",
         {"UPDATE products SET image_path = 'assets/p2.png' WHERE id = 'p2'",
          "INSERT INTO products (id, name, image_path, cost_price_kobo, selling_price_kobo, "
          "created_at, updated_at) "
          "VALUES ('p3', 'P3', 'http://cdn/p3.png', 1, 1, 1, 1)",
          event(R"({"sale":{"lines":[{"qty":1}]}})")},
         onePicture,
         Json::array({photo("p1", kPicture)}),
         QString()},
    };
    // Each case starts from a newly created store file, so no case's SQL leaks into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(database());
        createStoreFile(database());
        {
            RawDatabase db(database());
            insertProduct(db.conn(), QStringLiteral("p1"), backupImage);
            // p2 starts with an empty, non-null path; the picture-path cases then rewrite it.
            insertProduct(db.conn(), QStringLiteral("p2"), QString());
            for (const QString& sql : c.sql) db.conn().executeScript(sql);
        }
        // The case's manifest edit, if any, is applied after the truthful manifest is built.
        EXPECT_EQ(inspectArchive(archiveOf(c.pictures, c.photos, c.manifest)), c.failure);
    }
}

// The till's own names over a schema that is not the till's: each would restore and then make
// every sale fail, or stay in the live store.
TEST_F(DatabaseChecksTest, AForeignSchemaUnderTheTillsNamesIsRefusedNamingTheObject) {
    // Copies a table's CREATE statement from sqlite_master, inserts text just before its last ')',
    // then drops and recreates the table; e.g. sale_payments gains ", CHECK (amount_kobo < 0)" as
    // a table constraint.
    auto rebuiltWith = [](const char* table, const char* addition) {
        return [table, addition](Conn& conn) {
            QString sql =
                sqlToText(conn.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                     {QString::fromLatin1(table)})
                              .rows()
                              .front()
                              .front());
            // The last ')' closes the column list as long as the statement ends there, which holds
            // for the tables used here.
            sql.insert(sql.lastIndexOf(u')'), QString::fromLatin1(addition));
            conn.executeScript(QStringLiteral("DROP TABLE \"%1\";").arg(QLatin1String(table)));
            conn.executeScript(sql);
        };
    };
    // Runs the statements in order on the store's connection.
    auto statements = [](QStringList sql) {
        return [sql](Conn& conn) {
            for (const QString& statement : sql) conn.executeScript(statement);
        };
    };
    struct Case {
        const char* what;
        std::function<void(Conn&)> bend;
        QString failure;
    };
    const QString prefix = QStringLiteral("FormatException: ");
    // Each refusal names the object that differs; the last case adds only blanks, so the
    // comparison must ignore whitespace.
    const Case cases[] = {
        {"unique partial index",
         statements({"CREATE UNIQUE INDEX \"idx_one_event\" ON sync_outbox (event_type) WHERE "
                     "event_type IS NOT NULL"}),
         prefix + "This backup's index \"idx_one_event\" is not the till's own."},
        {"check that refuses every payment",
         rebuiltWith("sale_payments", ", CHECK (amount_kobo < 0)"),
         prefix + "This backup's table \"sale_payments\" is not the till's own."},
        {"hidden generated column",
         statements({"ALTER TABLE products ADD COLUMN shadow INTEGER GENERATED ALWAYS AS (1) "
                     "VIRTUAL"}),
         prefix + "This backup's table \"products\" is not the till's own."},
        {"speed index under its name, over other columns",
         statements({"DROP INDEX idx_sales_completed_at",
                     "CREATE INDEX idx_sales_completed_at ON sales (total_kobo)"}),
         prefix + "This backup's index \"idx_sales_completed_at\" is not the till's own."},
        {"write-ahead mode", statements({"PRAGMA journal_mode = WAL"}),
         prefix + "This backup's database is in write-ahead mode, which the till does not use."},
        // The till makes its speed indexes whenever it opens the store.
        {"speed index missing", statements({"DROP INDEX idx_sales_completed_at"}), QString()},
        {"the till's own schema, blanks aside", rebuiltWith("categories", "  "), QString()},
    };
    // A fresh store per case, reshaped by that case's function before packing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(database());
        createStoreFile(database());
        {
            RawDatabase db(database());
            c.bend(db.conn());
        }
        // No pictures and no photos, so any refusal here comes from the schema or the journal
        // mode.
        EXPECT_EQ(inspectArchive(archiveOf({}, Json::array())), c.failure);
    }
}

// The store does not enforce its references, so a backup must: one line says where, no row data.
TEST_F(DatabaseChecksTest, ADanglingReferenceIsRefusedAndLogged) {
    // The line points at both a missing sale and a missing product; exactly one log line is
    // expected, and it names tables only, never the row's product name.
    createStoreFile(database());
    RawDatabase(database())
        .conn()
        .execute(QStringLiteral("INSERT INTO sale_lines (id, sale_id, product_id, product_name, "
                                "quantity, unit_price_kobo, "
                                "line_total_kobo, vat_kobo) VALUES ('l1', 'no-sale', 'no-product', "
                                "'Secret Name', 1, 1, 1, 0)"));
    const QByteArray archive = archiveOf({}, Json::array());
    // Capture begins after packing, so only what inspection prints is compared.
    testing::internal::CaptureStdout();
    const QString failure = inspectArchive(archive);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure,
              QStringLiteral(
                  "FormatException: Backup database failed its integrity or compatibility check."));
    EXPECT_EQ(logged, "Backup database has a dangling reference from sale_lines to products.\n");
}

}  // namespace
