/*
 * Runs CatalogCsvImportService against a test database. preview reads CSV text, and previewTable
 * reads an already split table, into one CreateProductCommand for each accepted row. Each refused
 * row instead gets an issue carrying its row number, with the header as row 1. import then writes
 * the commands through ProductRepository, which shares the fixture's TestStore, so tests read back
 * products, stock movements and outbox rows directly. A preview with any issue, or with no
 * commands, cannot be imported; a barcode clash with the catalogue stops an import before its
 * first write, while a row that fails later leaves the rows before it written.
 */
#include "features/catalog/application/catalog_csv_import_service.h"

#include "catalog_test_support.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/domain/csv_table_reader.h"
#include "support/golden.h"
#include "support/sequence_id_generator.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Lists all eight columns in template order. Tests append rows below it, so the first data row is
// row 2.
const QString kHeader = QStringLiteral(
    "product_name,category,cost_price,selling_price,barcode,opening_stock,"
    "reorder_level,is_taxable\n");

class CatalogCsvImportTest : public ::testing::Test {
protected:
    // Members are built in declaration order. So store exists before repo takes its database, and
    // repo exists before importer takes a reference to it; ids are drawn in sequence with the
    // "id-" prefix.
    CatalogCsvImportTest()
        : repo(store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("id-"))),
          importer(repo) {}

    // One issue per refused row: "row: message".
    QStringList issuesOf(const QString& csv) {
        // The service joins several messages for one row with "; " in column order, so each
        // refused row appears here once.
        QStringList out;
        for (const CatalogImportIssue& issue : importer.preview(csv).issues)
            out << QStringLiteral("%1: %2").arg(issue.rowNumber).arg(issue.message);
        return out;
    }
    std::vector<Product> products() {
        // Ordering by rowid gives the products in the order the import inserted them.
        return store.sync([](Conn& c) { return c.select<Product>("ORDER BY rowid"); });
    }

    TestStore store;
    ProductRepository repo;
    CatalogCsvImportService importer;
};

TEST_F(CatalogCsvImportTest, AcceptedRowsBecomeCommandsAsTyped) {
    // Header names match regardless of case and in any order. A leading byte-order mark and CRLF
    // line ends are accepted, and the unknown notes column is ignored.
    const CatalogImportPreview preview = importer.preview(
        QStringLiteral("\uFEFFIS_Taxable,Selling_Price,Product_Name,notes,Category,Cost_Price,"
                       "Opening_Stock,Barcode\r\n"
                       "no,5.5,Peak Milk,ignored,Dairy,5,\" +7 \",615\r\n"
                       ",5.05,Bread,,Bakery,0,,\r\n"));
    EXPECT_TRUE(preview.issues.empty());
    ASSERT_EQ(preview.commands.size(), 2u);
    const CreateProductCommand& milk = preview.commands[0];
    EXPECT_EQ(milk.name, "Peak Milk");
    EXPECT_EQ(milk.categoryName, QStringLiteral("Dairy"));
    EXPECT_EQ(milk.costPriceKobo, 500);
    // Amounts are naira with up to two decimals, turned into kobo: 5 gives 500, 5.5 gives 550, and
    // 5.05 gives 505 below.
    EXPECT_EQ(milk.sellingPriceKobo, 550);
    EXPECT_EQ(milk.barcode, QStringLiteral("615"));
    // The quoted " +7 " shows that whole numbers allow surrounding blanks and a plus sign.
    EXPECT_EQ(milk.openingStock, 7);
    // With no reorder_level column the level defaults to 0.
    EXPECT_EQ(milk.reorderLevel, 0);
    EXPECT_FALSE(milk.isTaxable);
    EXPECT_EQ(milk.productType, "STANDARD");
    EXPECT_EQ(milk.imagePath, std::nullopt);
    EXPECT_EQ(milk.wholesalePriceKobo, std::nullopt);
    const CreateProductCommand& bread = preview.commands[1];
    EXPECT_EQ(bread.sellingPriceKobo, 505);
    // An empty barcode stays an empty string in the command; the stored product ends up with no
    // barcode at all (see ImportCreatesEveryRowWithItsStock).
    EXPECT_EQ(bread.barcode, QString());
    EXPECT_EQ(bread.openingStock, 0);
    // An empty is_taxable cell means taxable.
    EXPECT_TRUE(bread.isTaxable);
    EXPECT_TRUE(preview.canImport());
}

TEST_F(CatalogCsvImportTest, RowTestsGiveTheirMessagesInOrder) {
    const QString csv =
        kHeader +
        QStringLiteral(
            "A,,abc,1.234,,,,\n"                                        // 2: four messages
            "Sugar,Baking,100,99.99,,,,\n"                              // 3: selling below cost
            "Salt,Baking,100,100,,,,\n"                                 // 4: equal prices pass
            ",,,,,\n"                                                   // dropped, not counted
            "Oil,Cooking,1,2,,-1,,\n"                                   // 5
            "Yam,Produce,1,2,,2.5,x,\n"                                 // 6
            "Egg,Dairy,1,2,,,,N\n"                                      // 7
            "Tea,Drinks,1,2,,,,yes\n"                                   // 8 passes
            "Rice,Grains,1,2,777,,,\n"                                  // 9 passes, barcode met
            "Beans,Grains,1,2,777,,,\n"                                 // 10 duplicate
            "Corn,Grains,1,2,777,,,maybe\n"                             // 11 duplicate and flag
            "Big,Bulk,0,92233720368547758.08,,9223372036854775808,,\n"  // 12 past 64 bits
            "Max,Bulk,0,92233720368547758.07,,9223372036854775807,,\n"  // 13 the largest pass
            "Odd,Shop,\u20A61,1,,,,\n"                                  // 14 currency sign
            "Pad,Shop,1,1,,,\u00A05\u00A0,\n"  // 15 blanks around a whole number pass
            "Neg,Shop,-1,1,,,,\n");            // 16 sign
    // Row 2 shows that every failed check is listed, not just the first. It has a one-letter name,
    // no category, a non-number, and 1.234, whose third decimal is refused; row 11 likewise lists
    // its barcode problem before its flag.
    EXPECT_EQ(issuesOf(csv),
              (QStringList{
                  "2: Product name must have at least 2 characters; Category is required; "
                  "Cost price must be a non-negative amount; Selling price must be a "
                  "non-negative amount",
                  "3: Selling price cannot be lower than cost price",
                  "5: Opening stock must be a non-negative whole number",
                  "6: Opening stock must be a non-negative whole number; Reorder level must be a "
                  "non-negative whole number",
                  "7: is_taxable must be YES or NO",
                  "10: Barcode is duplicated in this file",
                  "11: Barcode is duplicated in this file; is_taxable must be YES or NO",
                  "12: Selling price must be a non-negative amount; Opening stock must be a "
                  "non-negative whole number",
                  "14: Cost price must be a non-negative amount",
                  "16: Cost price must be a non-negative amount",
              }));
    // Refused rows leave no command while the rest still do, and any issue at all makes the
    // preview unimportable.
    const CatalogImportPreview preview = importer.preview(csv);
    QStringList accepted;
    for (const CreateProductCommand& c : preview.commands) accepted << c.name;
    EXPECT_EQ(accepted, (QStringList{"Salt", "Tea", "Rice", "Max", "Pad"}));
    // Max's 92233720368547758.07 naira is 9,223,372,036,854,775,807 kobo, the qint64 maximum.
    // Big's .08 is one kobo more and is refused.
    EXPECT_EQ(preview.commands[3].sellingPriceKobo, std::numeric_limits<qint64>::max());
    EXPECT_EQ(preview.commands[3].openingStock, std::numeric_limits<qint64>::max());
    // Pad's reorder level of 5 came from a cell padded with non-breaking spaces.
    EXPECT_EQ(preview.commands[4].reorderLevel, 5);
    EXPECT_FALSE(preview.canImport());
}

TEST_F(CatalogCsvImportTest, BlankLinesDoNotCountInRowNumbers) {
    // The empty line and the line of a blank and a comma are skipped without taking a number, so X
    // is row 3. Good also shows that trailing columns may be left off.
    EXPECT_EQ(issuesOf(kHeader + QStringLiteral("Good,Shop,1,1\n\n , \nX,Shop,1,1\n")),
              QStringList{"3: Product name must have at least 2 characters"});
}

TEST_F(CatalogCsvImportTest, MissingColumnsAreOneIssueAtTheHeader) {
    // Only the header is checked here: the missing required columns are named in one issue at row
    // 1, and no row is read.
    const CatalogImportPreview preview =
        importer.preview(QStringLiteral("selling_price,product_name\n1,Bread\n"));
    ASSERT_EQ(preview.issues.size(), 1u);
    EXPECT_EQ(preview.issues[0],
              (CatalogImportIssue{1, "Missing required columns: category, cost_price."}));
    EXPECT_TRUE(preview.commands.empty());
}

TEST_F(CatalogCsvImportTest, HeaderOnlyPreviewsEmptyAndCannotImport) {
    // A preview with nothing in it is treated like one with errors, and import refuses it with a
    // state error.
    const CatalogImportPreview preview = importer.preview(kHeader);
    EXPECT_TRUE(preview.commands.empty());
    EXPECT_TRUE(preview.issues.empty());
    EXPECT_FALSE(preview.canImport());
    EXPECT_EQ(failureText([&] { return importer.import(preview); }),
              "Bad state: Fix all CSV validation errors before importing.");
}

TEST_F(CatalogCsvImportTest, AmountsAreReadFromTheCellAsItStands) {
    // A workbook's cells reach the checks untrimmed; whole numbers allow blanks, amounts do not.
    CsvTable table;
    table.headers =
        QStringList{"product_name", "category", "cost_price", "selling_price", "opening_stock"};
    table.rows = {{"Milk", "Dairy", " 450", "500", " 3 "}, {"Tea", "Drinks", "450", "500", " 3 "}};
    // previewTable skips text parsing, so the leading blank in Milk's cost price reaches the
    // amount check and fails at row 2. The padded opening stock of both rows still reads as 3.
    const CatalogImportPreview preview = importer.previewTable(table);
    ASSERT_EQ(preview.issues.size(), 1u);
    EXPECT_EQ(preview.issues[0],
              (CatalogImportIssue{2, "Cost price must be a non-negative amount"}));
    ASSERT_EQ(preview.commands.size(), 1u);
    EXPECT_EQ(preview.commands[0].openingStock, 3);
}

// A cell may hold up to 32,768 characters; prices, quantities, barcodes and the taxable flag
// are far shorter, and a longer one is that row's problem before it is read.
TEST_F(CatalogCsvImportTest, ShortColumnsRefuseCellsLongerThanTheyCanBe) {
    // Cases sit on both sides of the limit. longest is exactly kMaxShortCellChars characters and
    // passes, tooLong is one more, and the messages state the limit as 48.
    const int most = int(CatalogCsvImportService::kMaxShortCellChars);
    const QString longest = QString(most - 1, u'0') + u'5';
    const QString tooLong = QString(most, u'0') + u'5';
    const struct {
        QString column;
        QString cell;
        QString problem;
    } cases[] = {
        {"cost_price", longest, {}},
        {"cost_price", tooLong, "Cost price must have at most 48 characters"},
        {"selling_price", longest, {}},
        {"selling_price", tooLong, "Selling price must have at most 48 characters"},
        {"opening_stock", longest, {}},
        {"opening_stock", QString(most, u' ') + u'5',
         "Opening stock must have at most 48 characters"},
        {"reorder_level", tooLong, "Reorder level must have at most 48 characters"},
        {"barcode", QString(most, u'6'), {}},
        {"barcode", QString(most + 1, u'6'), "Barcode must have at most 48 characters"},
        {"is_taxable", "nO", {}},
        {"is_taxable", QStringLiteral("yes").repeated(10'000), "is_taxable must be YES or NO"},
    };
    // The opening-stock cell of blanks followed by 5 is one over the limit and is refused,
    // although trimmed it would be 5, so length is tested on the untrimmed cell. A
    // 30,000-character is_taxable gets the yes/no message rather than a length one, and mixed-case
    // "nO" passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.toStdString() + " of " + std::to_string(c.cell.size()));
        CsvTable table;
        table.headers =
            QStringList{"product_name", "category", "cost_price", "selling_price", c.column};
        // The selling price is raised to any cost price the case gives.
        table.rows = {{"Milk", "Dairy", "5", c.column == "cost_price" ? "6" : "5", c.cell}};
        const CatalogImportPreview preview = importer.previewTable(table);
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(preview.issues.empty()) << preview.issues.front().message.toStdString();
        } else {
            ASSERT_EQ(preview.issues.size(), 1u);
            EXPECT_EQ(preview.issues[0].message, c.problem);
        }
    }
}

TEST_F(CatalogCsvImportTest, APreviewStopsBetweenRowsOnceAsked) {
    CsvTable table;
    table.headers = QStringList{"product_name", "category", "cost_price", "selling_price"};
    table.rows.assign(3, QStringList{"Milk", "Dairy", "5", "6"});
    std::stop_source stop;
    // The token is checked between rows. An unstopped token lets all three rows through, and one
    // already stopped makes previewTable throw.
    EXPECT_EQ(importer.previewTable(table, stop.get_token()).commands.size(), 3u);
    stop.request_stop();
    EXPECT_THROW(
        {
            try {
                importer.previewTable(table, stop.get_token());
            } catch (const FormatError& error) {
                EXPECT_EQ(error.message(), CsvTableReader::stoppedText());
                // Rethrown so that EXPECT_THROW still sees the FormatError after its message has
                // been checked.
                throw;
            }
        },
        FormatError);
}

TEST_F(CatalogCsvImportTest, ImportCreatesEveryRowWithItsStock) {
    const CatalogImportPreview preview = importer.preview(
        kHeader + QStringLiteral("Peak Milk 160g,Dairy & Breakfast,450.00,550.00,6151000003456,"
                                 "48,10,YES\nBread,Bakery,300,400,,0,,NO\n"));
    // import resolves to the number of products created.
    EXPECT_EQ(await(importer.import(preview)), 2);
    const std::vector<Product> stored = products();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "Peak Milk 160g");
    EXPECT_EQ(stored[0].barcode, QStringLiteral("6151000003456"));
    // 550.00 naira is stored as 55,000 kobo.
    EXPECT_EQ(stored[0].sellingPriceKobo, 55000);
    EXPECT_EQ(stored[0].reorderLevel, 10);
    EXPECT_EQ(stored[1].barcode, std::nullopt);
    EXPECT_FALSE(stored[1].isTaxable);
    // Only Milk's opening stock of 48 makes a stock movement, Bread's 0 makes none, and each
    // product adds one outbox row.
    EXPECT_EQ(countRows(store, "stock_movements"), 1);
    EXPECT_EQ(countRows(store, "sync_outbox"), 2);
    expectNoDanglingReferences(store.db());
}

TEST_F(CatalogCsvImportTest, ABarcodeOfAnInactiveProductStopsTheImportBeforeAnyWrite) {
    // The clashing product is inactive, yet its barcode still blocks the import.
    store.sync([](Conn& c) {
        insertProduct(c, {.id = "old",
                          .name = "Old Milk",
                          .categoryName = std::nullopt,
                          .isActive = false,
                          .barcode = QStringLiteral("222")});
    });
    const QStringList before = everyRow(store.db());
    const CatalogImportPreview preview =
        importer.preview(kHeader + QStringLiteral("Tea,Drinks,1,2,111\nMilk,Dairy,1,2,222\n"));
    EXPECT_EQ(failureText([&] { return importer.import(preview); }),
              "Bad state: Barcode 222 already exists in the catalogue.");
    // Tea comes before Milk and would have been written first, so the unchanged snapshot shows
    // that barcodes are checked across the whole preview before any write.
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(CatalogCsvImportTest, AFailingRowKeepsTheRowsBeforeIt) {
    // "  X" passes the file's length test and fails the repository's trimmed one.
    CsvTable table;
    table.headers =
        QStringList{"product_name", "category", "cost_price", "selling_price", "barcode"};
    table.rows = {{"Tea", "Drinks", "1", "2", "111"},
                  {"Rice", "Grains", "1", "2", ""},
                  {"  X", "Shop", "1", "2", ""}};
    const CatalogImportPreview preview = importer.previewTable(table);
    // The preview passes because its name check counts the cell untrimmed.
    ASSERT_TRUE(preview.canImport());
    EXPECT_EQ(failureText([&] { return importer.import(preview); }),
              "Invalid argument (name): Must be at least 2 characters.: \"  X\"");
    // Tea and Rice were written one at a time before X failed, and they stay.
    ASSERT_EQ(products().size(), 2u);

    // Again: the first row's barcode is now in use, so nothing more is written.
    EXPECT_EQ(failureText([&] { return importer.import(preview); }),
              "Bad state: Barcode 111 already exists in the catalogue.");
    EXPECT_EQ(products().size(), 2u);

    // Without barcodes the rows before the failure are created a second time.
    table.rows[0][4] = QString();
    // Tea and Rice are created again as new products, then X fails once more: 2 + 2 = 4.
    EXPECT_NE(failureText([&] { return importer.import(importer.previewTable(table)); }), "");
    EXPECT_EQ(products().size(), 4u);
    expectNoDanglingReferences(store.db());
}

TEST_F(CatalogCsvImportTest, TemplateIsTheHandWrittenFile) {
    // The template must match the stored file byte for byte and preview as one valid row.
    EXPECT_EQ(CatalogCsvImportService::templateCsv().toUtf8(),
              readGolden(QStringLiteral("catalog/catalogue_template.csv")));
    const CatalogImportPreview preview = importer.preview(CatalogCsvImportService::templateCsv());
    EXPECT_EQ(preview.commands.size(), 1u);
    EXPECT_TRUE(preview.issues.empty());
}

}  // namespace
