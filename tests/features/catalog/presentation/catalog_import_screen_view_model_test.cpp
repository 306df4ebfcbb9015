/*
 * Tests the catalogue import screen's view model by feeding it files through fake dialogs. Each
 * test checks the preview, counts, issue list, error line and import button text the model
 * exposes. The fixture wires a test store, a product repository, the fake dialogs and the model
 * together. `choose` queues the next picked file on the dialogs and then awaits pickFile, so a
 * pick is always set up before the model asks for one. Import and template tests await the model's
 * async actions, then check its signals with QSignalSpy and the rows left in the store.
 */
#include "features/catalog/presentation/catalog_import_screen_view_model.h"

#include "features/catalog/application/product_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/catalog/presentation/catalog_import_issue_list_model.h"
#include "features/catalog/xlsx_fixture.h"
#include "support/fake_file_dialogs.h"
#include "support/golden.h"
#include "support/sequence_id_generator.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>

using namespace quillo;
using namespace quillo::test;

namespace {

// Header row that tests append data rows to, so a file holding only this line has zero product
// rows.
const QString kImportHeader =
    QStringLiteral("product_name,category,cost_price,selling_price,barcode\n");

class CatalogImportViewModelTest : public ::testing::Test {
protected:
    // The repository is built on the store's database and the model takes the repository and
    // dialogs. The members are declared store, repo, dialogs, model, so each one exists before
    // anything that uses it. New products get sequential ids with the "id-" prefix.
    CatalogImportViewModelTest()
        : repo(store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("id-"))),
          model({repo, dialogs}) {}

    // Awaiting pickFile here means the preview, counts and error text are already settled when the
    // test reads them.
    void choose(const QString& name, const QByteArray& content) {
        dialogs.nextPick = std::make_shared<FakePickedFile>(name, content);
        await(model.pickFile());
    }
    // A failed open is recorded as a test failure naming the path, and the unopened file then
    // reads back as an empty array.
    QByteArray readFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    TestStore store;
    ProductRepository repo;
    FakeFileDialogs dialogs;
    CatalogImportScreenViewModel model;
    // Destination folder for saved templates.
    TempFolder folder;
};

// The header-only file gives zero rows and a reason. Eleven rows with one bad row give counts and
// one issue. A workbook template imports, and the same workbook bytes named .csv are refused.
TEST_F(CatalogImportViewModelTest, ChosenFilesBecomePreviews) {
    choose(QStringLiteral("header.csv"), kImportHeader.toUtf8());
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].extensions, (QStringList{"csv", "xlsx"}));
    EXPECT_EQ(model.fileName(), QStringLiteral("header.csv"));
    // The counts line reports both totals even when both are zero.
    EXPECT_EQ(model.countText(), QStringLiteral("0 products ready · 0 issues"));
    EXPECT_FALSE(model.canImport());
    EXPECT_EQ(model.noImportReason(), QStringLiteral("The file holds no product rows to import."));

    QString csv = kImportHeader;
    // This adds ten valid rows, "Item 0" to "Item 9", plus a row named "X". Only the one-character
    // name is an issue. It is reported as Row 12: the header is row 1, the ten items are rows
    // 2–11, and X is row 12.
    for (int i = 0; i < 10; ++i) csv += QStringLiteral("Item %1,Shop,1,2,\n").arg(i);
    csv += QStringLiteral("X,Shop,1,2,\n");
    choose(QStringLiteral("eleven.csv"), csv.toUtf8());
    EXPECT_EQ(model.countText(), QStringLiteral("10 products ready · 1 issues"));
    // A single issue blocks the import even though ten rows are valid.
    EXPECT_FALSE(model.canImport());
    EXPECT_EQ(model.noImportReason(),
              QStringLiteral("Correct the rows below in the file, then choose it again."));
    ASSERT_EQ(model.issues()->rowCount(), 1);
    EXPECT_EQ(model.issues()->index(0).data().toString(), QStringLiteral("Row 12"));
    EXPECT_EQ(model.issues()->index(0).data(CatalogImportIssueListModel::MessageRole).toString(),
              QStringLiteral("Product name must have at least 2 characters"));

    // The extension decides, in any letter case.
    const QByteArray workbook = CatalogXlsxImportService::templateBytes();
    // The template workbook carries one product row, which is why the count below is 1 and import
    // is allowed.
    choose(QStringLiteral("price-list.XLSX"), workbook);
    EXPECT_EQ(model.countText(), QStringLiteral("1 products ready · 0 issues"));
    EXPECT_TRUE(model.canImport());
    EXPECT_EQ(model.noImportReason(), std::nullopt);
    EXPECT_EQ(model.importButtonText(), QStringLiteral("Import 1 products"));
    EXPECT_EQ(model.issues()->rowCount(), 0);

    // A workbook named .csv is read as text and refused by the strict decoding.
    choose(QStringLiteral("price-list.csv"), workbook);
    // The decoding error replaces the earlier workbook preview, so no preview remains.
    EXPECT_EQ(model.errorText(),
              QStringLiteral("The file is not UTF-8 text. Save it as CSV UTF-8."));
    EXPECT_FALSE(model.preview().has_value());
}

// Every format failure leaves the file name and its error message, with no preview, counts or
// reason text. A following good file clears the error.
TEST_F(CatalogImportViewModelTest, FormatFailuresShowTheirMessageAloneAndClearThePreview) {
    choose(QStringLiteral("good.csv"), (kImportHeader + "Rice,Grains,1,2,\n").toUtf8());
    ASSERT_TRUE(model.preview().has_value());
    // The cases are a byte-order mark followed by a blank and a comma-only line, a quote that
    // never closes, bytes that are not a workbook, and a workbook whose only sheet is empty.
    const std::vector<std::pair<QString, QByteArray>> files{
        {"empty.csv", "\xEF\xBB\xBF\r\n,,\r\n"},
        {"open.csv", "product_name\n\"Rice"},
        {"broken.xlsx", "not a workbook"},
        {"nothing.xlsx", writeWorkbook({{"Sheet1", {}}})},
    };
    // The messages are in the same order as the files and are indexed by the same i.
    const QStringList expected{"CSV is empty.", "CSV has an unclosed quoted value.",
                               "The file is not a readable Excel workbook.",
                               "Workbook has no populated worksheets."};
    for (std::size_t i = 0; i < files.size(); ++i) {
        choose(files[i].first, files[i].second);
        EXPECT_EQ(model.errorText(), expected[qsizetype(i)]);
        EXPECT_EQ(model.fileName(), files[i].first);
        EXPECT_FALSE(model.preview().has_value());
        EXPECT_EQ(model.countText(), QString());
        // The reason line stays empty, so the error message is the only explanation shown.
        EXPECT_EQ(model.noImportReason(), std::nullopt);
    }
    // A good file clears the error again.
    choose(QStringLiteral("good.csv"), (kImportHeader + "Rice,Grains,1,2,\n").toUtf8());
    EXPECT_EQ(model.errorText(), std::nullopt);
}

// A cancelled pick and an unreadable pick emit no changed signal and keep the previous file. A
// file over the size limit is refused with its own message.
TEST_F(CatalogImportViewModelTest, CancelledOrUnreadableChoicesChangeNothing) {
    choose(QStringLiteral("good.csv"), (kImportHeader + "Rice,Grains,1,2,\n").toUtf8());
    QSignalSpy changes(&model, &CatalogImportScreenViewModel::changed);
    dialogs.nextPick = nullptr;
    await(model.pickFile());
    // A pick built with false as its third argument is the unreadable choice this test names.
    dialogs.nextPick = std::make_shared<FakePickedFile>("gone.csv", QByteArray(), false);
    await(model.pickFile());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model.fileName(), QStringLiteral("good.csv"));

    // One byte over kMaxFileBytes is enough to be refused.
    choose(QStringLiteral("huge.csv"),
           QByteArray(CatalogImportScreenViewModel::kMaxFileBytes + 1, 'a'));
    EXPECT_EQ(model.errorText(), QStringLiteral("The file is too large to import."));
}

// The first import meets a barcode that is already stored. It fails with the preview still
// importable and no imported signal. A corrected file then imports both rows.
TEST_F(CatalogImportViewModelTest, ImportSucceedsOnceAndAFailureKeepsThePreview) {
    // Seeds an active product with barcode 555, so the second CSV row collides with it.
    store.sync([](Conn& c) {
        insertProduct(c, {.id = "old",
                          .name = "Old Tea",
                          .categoryName = std::nullopt,
                          .isActive = true,
                          .barcode = QStringLiteral("555")});
    });
    choose(QStringLiteral("list.csv"),
           (kImportHeader + "Rice,Grains,1,2,\nTea,Drinks,1,2,555\n").toUtf8());
    QSignalSpy imported(&model, &CatalogImportScreenViewModel::imported);
    await(model.importPreview());
    // The collision is reported in the error line while the preview stays in place.
    EXPECT_EQ(model.errorText(), QStringLiteral("Barcode 555 already exists in the catalogue."));
    // The button stays enabled and busy is back to false, so the user can retry.
    EXPECT_TRUE(model.canImport());
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(imported.count(), 0);

    choose(QStringLiteral("list.csv"),
           (kImportHeader + "Rice,Grains,1,2,\nTea,Drinks,1,2,556\n").toUtf8());
    QStringList buttonTexts;
    // Records the button text at each changed signal. The busy label appears during the import and
    // the count label after it.
    QObject::connect(&model, &CatalogImportScreenViewModel::changed, &model,
                     [&] { buttonTexts << model.importButtonText(); });
    await(model.importPreview());
    EXPECT_EQ(buttonTexts, (QStringList{"Importing…", "Import 2 products"}));
    ASSERT_EQ(imported.count(), 1);
    // The imported signal carries the number of products added, 2 here.
    EXPECT_EQ(imported.at(0).at(0).toInt(), 2);
    // One seeded product plus two imported rows gives 3, so the refused first attempt added
    // nothing.
    EXPECT_EQ(countRows(store, "products"), 3);
    expectNoDanglingReferences(store.db());
}

// A save path without an extension gets the template's extension appended, and one that already
// has it, in any letter case, is kept. A cancelled dialog writes nothing, and a failed write
// reports a plain error.
TEST_F(CatalogImportViewModelTest, TemplatesAreSavedWithTheirExtension) {
    QSignalSpy saved(&model, &CatalogImportScreenViewModel::templateSaved);
    // The chosen path has no extension; the file is expected at catalogue.csv below.
    dialogs.nextSavePath = folder.file(QStringLiteral("catalogue"));
    await(model.downloadTemplate(CatalogImportScreenViewModel::TemplateKind::Csv));
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].title, QStringLiteral("Save CSV Catalogue Template"));
    EXPECT_EQ(dialogs.saveRequests[0].proposedName,
              QStringLiteral("quillo_catalogue_template.csv"));
    EXPECT_EQ(dialogs.saveRequests[0].extensions, QStringList{"csv"});
    const QString csvPath = folder.file(QStringLiteral("catalogue.csv"));
    EXPECT_EQ(readFile(csvPath), readGolden(QStringLiteral("catalog/catalogue_template.csv")));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), QStringLiteral("Template saved: ") + csvPath);

    // This path already ends in .XLSX, so the workbook is written under exactly that name.
    dialogs.nextSavePath = folder.file(QStringLiteral("Prices.XLSX"));
    await(model.downloadTemplate(CatalogImportScreenViewModel::TemplateKind::Excel));
    EXPECT_EQ(dialogs.saveRequests[1].title, QStringLiteral("Save Excel Catalogue Template"));
    EXPECT_EQ(dialogs.saveRequests[1].proposedName,
              QStringLiteral("quillo_catalogue_template.xlsx"));
    const QByteArray workbook = readFile(folder.file(QStringLiteral("Prices.XLSX")));
    // The Excel template reads back with the same headers as the CSV template.
    EXPECT_EQ(CatalogXlsxImportService::readTable(workbook).headers,
              CatalogCsvImportService::templateHeaders());
    EXPECT_EQ(saved.count(), 2);

    // A cancelled dialog writes nothing; a failed write shows in the error line, no bar.
    dialogs.nextSavePath = std::nullopt;
    // A null save path stands for a cancelled dialog.
    await(model.downloadTemplate(CatalogImportScreenViewModel::TemplateKind::Csv));
    // The parent folders do not exist, so the write fails.
    dialogs.nextSavePath = folder.file(QStringLiteral("missing/folder/catalogue.csv"));
    await(model.downloadTemplate(CatalogImportScreenViewModel::TemplateKind::Csv));
    // Neither the cancelled save nor the failed one emitted templateSaved.
    EXPECT_EQ(saved.count(), 2);
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_FALSE(model.errorText()->isEmpty());
    // The text shown to staff must not start with an error-kind prefix such as "Bad state".
    EXPECT_FALSE(model.errorText()->startsWith(QStringLiteral("Bad state"))) << "no kind for staff";
}

}  // namespace
