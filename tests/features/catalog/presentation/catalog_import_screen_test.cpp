/*
 * Drives the catalogue import screen with picked files served by fake dialogs, checking the
 * preview, its issue list, the buttons offered and the outcome of an import. SetUp pushes the
 * screen on the navigator and keeps the future the push returns, which finishes when the screen
 * closes. choose() queues a file, presses the choose button and waits until its task is no longer
 * busy, so every check reads a finished preview. The helpers read labels only while they are
 * visible, so hidden stale text never counts.
 */
#include "features/catalog/presentation/catalog_import_screen.h"

#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "support/fake_file_dialogs.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/widget_driver.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

using namespace quillo;
using namespace quillo::test;

namespace {

// Column order every test row follows: name, category, cost, selling price, barcode.
const QString kHeader = QStringLiteral("product_name,category,cost_price,selling_price,barcode\n");

class CatalogImportScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        showRoot(new QWidget);
        screen = new CatalogImportScreen({products, dialogs});
        closed = navigator().push(screen);
        settle();
    }

    // The pick is queued before the click because pressing the button is what asks the fake
    // dialogs for a file.
    void choose(const QString& name, const QString& content) {
        dialogs.nextPick = std::make_shared<FakePickedFile>(name, content.toUtf8());
        ASSERT_TRUE(click(screen, QStringLiteral("chooseCatalogFile")));
        pumpUntil([&] { return !TaskLauncher::isBusy(chooseButton()); });
        settle();
    }
    QPushButton* chooseButton() {
        return control<QPushButton>(screen, QStringLiteral("chooseCatalogFile"));
    }
    QString shownCount() { return control<QLabel>(screen, QStringLiteral("importCount"))->text(); }
    // Hidden error text counts as none, so a cleared error reads as empty even if the label keeps
    // its old text.
    QString shownError() {
        auto* error = control<QLabel>(screen, QStringLiteral("importError"));
        return error->isVisible() ? error->text() : QString();
    }
    QPushButton* importButton() {
        return control<QPushButton>(screen, QStringLiteral("importCatalogue"));
    }
    QString shownReason() {
        auto* reason = control<QLabel>(screen, QStringLiteral("importBlockedReason"));
        return reason->isVisible() ? reason->text() : QString();
    }
    // The primary buttons a person sees.
    QStringList filledButtons() {
        QStringList shown;
        // Only visible buttons whose variant property is "filled" count, so hidden or secondary
        // buttons are ignored.
        for (QPushButton* b : screen->findChildren<QPushButton*>())
            if (b->isVisible() && b->property("variant") == QStringLiteral("filled"))
                shown.append(b->text());
        return shown;
    }

    // Members initialise in declaration order, so the store stays above the repository built on
    // its db().
    TestStore store;
    ProductRepository products{store.db(), std::make_unique<SequenceIdGenerator>()};
    FakeFileDialogs dialogs;
    CatalogImportScreen* screen = nullptr;
    // Finishes when the screen leaves the navigator, which a successful import causes.
    QFuture<void> closed;
};

}  // namespace

TEST_F(CatalogImportScreenTest, APreviewWithIssuesAndTheImportOfAGoodFile) {
    EXPECT_TRUE(control<QLabel>(screen, QStringLiteral("importPlaceholder"))->isVisible());
    EXPECT_EQ(filledButtons(), QStringList{"Choose catalogue file"});
    EXPECT_FALSE(screenshot("catalog_import_screen", "empty").isEmpty());

    choose(QStringLiteral("header.csv"), kHeader);
    // A header with no rows gives a zero preview and offers no import.
    EXPECT_EQ(shownCount(), QStringLiteral("0 products ready · 0 issues"));
    EXPECT_FALSE(importButton()->isVisible());

    // A blank line and a line of empty fields count as no data at all.
    choose(QStringLiteral("empty.csv"), QStringLiteral("\n,\n"));
    EXPECT_EQ(shownError(), QStringLiteral("CSV is empty."));
    EXPECT_TRUE(control<QLabel>(screen, QStringLiteral("importPlaceholder"))->isVisible());

    QString withIssues = kHeader;
    withIssues += QStringLiteral(
        "Peak Milk 160g,Dairy & Breakfast,450.00,550.00,6151000003456\n"
        "A,,abc,1.234,\n"
        "Golden Penny Semovita 1kg,Grains,100,99.99,\n"
        "Indomie Chicken 70g,Noodles,80,100,6151000003456\n");
    // Forty generated rows each carry a cost of 3 above a selling price of 2.
    for (int i = 0; i < 40; ++i) withIssues += QStringLiteral("Item %1,Shop,3,2,\n").arg(i + 1);
    choose(QStringLiteral("price-list.csv"), withIssues);
    // The 44 data rows split into 1 ready and 43 issues; with any issue the import is withheld and
    // the reason shown instead.
    EXPECT_EQ(shownCount(), QStringLiteral("1 products ready · 43 issues"));
    EXPECT_FALSE(importButton()->isVisible());
    EXPECT_EQ(shownReason(),
              QStringLiteral("Correct the rows below in the file, then choose it again."));
    EXPECT_EQ(filledButtons(), QStringList());
    EXPECT_EQ(control<QListView>(screen, QStringLiteral("importIssues"))->model()->rowCount(), 43);
    EXPECT_EQ(shownError(), QString());
    EXPECT_FALSE(screenshot("catalog_import_screen", "preview_issues").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("catalog_import_screen", "preview_issues_small").isEmpty());
    // At 560 wide the template button wraps below the choose button and stays within the screen.
    resizeWindow(560, 600);
    auto* chooseFile = chooseButton();
    auto* csvTemplate = control<QPushButton>(screen, QStringLiteral("downloadCsvTemplate"));
    EXPECT_GT(csvTemplate->y(), chooseFile->y()) << "the buttons wrap on a narrow window";
    EXPECT_LE(csvTemplate->geometry().right(), screen->width());
    resizeWindow(1280, 720);

    // A fresh pick replaces the previous preview entirely; both rows pass, the second with no
    // barcode.
    choose(QStringLiteral("price-list.csv"),
           kHeader + QStringLiteral("Peak Milk 160g,Dairy,450,550,615\nBread,Bakery,300,400,\n"));
    ASSERT_TRUE(importButton()->isVisible());
    EXPECT_EQ(importButton()->text(), QStringLiteral("Import 2 products"));
    EXPECT_EQ(shownReason(), QString());
    // The import is the one primary step once a preview is shown.
    EXPECT_EQ(filledButtons(), QStringList{"Import 2 products"});
    EXPECT_FALSE(screenshot("catalog_import_screen", "ready").isEmpty());

    // A successful import closes the screen, reports the count and writes both rows.
    ASSERT_TRUE(click(screen, QStringLiteral("importCatalogue")));
    pumpUntil([&] { return closed.isFinished(); });
    EXPECT_EQ(messenger().currentText(), QStringLiteral("Imported 2 products."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_TRUE(navigator().pages().isEmpty());
    EXPECT_EQ(countRows(store, "products"), 2);
}

TEST_F(CatalogImportScreenTest, AFailedImportStaysWithTheErrorUnderTheButtons) {
    // An inactive product already holds barcode 615.
    store.sync([](Conn& c) {
        insertProduct(c, {.id = "old",
                          .name = "Old Milk",
                          .categoryName = std::nullopt,
                          .isActive = false,
                          .barcode = QStringLiteral("615")});
    });
    choose(QStringLiteral("list.csv"),
           kHeader + QStringLiteral("Peak Milk 160g,Dairy,450,550,615\n"));
    ASSERT_TRUE(click(screen, QStringLiteral("importCatalogue")));
    pumpUntil([&] { return !shownError().isEmpty(); });
    settle();
    EXPECT_EQ(shownError(), QStringLiteral("Barcode 615 already exists in the catalogue."));
    EXPECT_TRUE(importButton()->isVisible());
    // After the failure the button comes back enabled and the screen stays open for another try.
    pumpUntil([&] { return importButton()->isEnabled(); });
    EXPECT_EQ(importButton()->text(), QStringLiteral("Import 1 products"));
    EXPECT_FALSE(closed.isFinished());
    EXPECT_FALSE(screenshot("catalog_import_screen", "import_failed").isEmpty());
}
