/*
 * Drives the catalogue home screen end to end through ScreenFixture helpers and checks what a
 * person would see. The fixture wires real product, category and sample repositories over a
 * TestStore, with a fixed fake clock, prefixed sequence ids, fake file dialogs, a fake URL opener
 * and a failing HTTP getter. SetUp ties the product and sample guards to a BackupMaintenance, so a
 * test can lock the store mid-run. Tests seed rows through the repository or raw inserts, call
 * open() to push the page and wait past loading, then click controls by object name. They judge
 * the results by the list view-model, label texts, messenger state, store row counts and
 * screenshots.
 */
#include "features/catalog/presentation/catalog_home.h"

#include "core/backup/backup_maintenance.h"
#include "core/models/predicate_filter_model.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/row_button.h"
#include "features/catalog/application/catalog_sample_data.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/catalog/presentation/barcode_label_dialog.h"
#include "features/catalog/presentation/catalogue_list.h"
#include "features/catalog/presentation/catalogue_row_delegate.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_http_getter.h"
#include "support/fake_url_opener.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/temp_folder.h"
#include "support/widget_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

using namespace quillo;
using namespace quillo::test;

namespace {

// Each test gets a fresh store, repositories and root window; helpers below must run after open()
// because they read through home.
class CatalogHomeTest : public ScreenFixture {
protected:
    TestStore store;
    // A fixed clock keeps timestamps stable for the repositories and the sample loader that share
    // it.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    // Products, categories and samples each draw ids from their own generator with its own prefix,
    // so ids from the three sources never share a prefix.
    ProductRepository products{store.db(),
                               std::make_unique<SequenceIdGenerator>(QStringLiteral("p-")), clock};
    CategoryRepository categories{
        store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("c-")), clock};
    // No network: every sample picture download fails.
    FakeHttpGetter http;
    TempFolder support;
    CatalogSampleData samples{store.db(), http, support.path(),
                              std::make_unique<SequenceIdGenerator>(QStringLiteral("s-")), clock};
    FakeFileDialogs fileDialogs;
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    // Not started by default; a test calls begin() to make the shared guard refuse, and finish()
    // to release it.
    BackupMaintenance maintenance;
    CatalogHome* home = nullptr;

    // Categories get no guard here, so only product and sample work is refused while maintenance
    // is running.
    void SetUp() override {
        // The lock part of the till's guards, on the catalogue and on the seeding.
        const PermissionEnforcement::AccessGuard locked = [this]() -> QCoro::Task<> {
            maintenance.requireNormalAccess();
            co_return;
        };
        products.accessGuard = locked;
        samples.accessGuard = locked;
        showRoot(new QWidget);
    }
    // Waits only for the first load to leave Loading; it may land on Empty, so tests that expect
    // rows follow with waitForRows.
    void open() {
        home = new CatalogHome({.products = products,
                                .categories = categories,
                                .sampleCatalogue = samples,
                                .fileDialogs = fileDialogs,
                                .http = http,
                                .supportFolder = support.path(),
                                .clock = clock,
                                .urlOpener = opener,
                                .documentFolder = support.file("Documents")});
        navigator().push(home);
        pumpUntil([&] { return home->body()->showing() != ListStateView::Showing::Loading; });
        settle();
    }
    // Writes rows straight into the store, bypassing the repository, to set up states it won't
    // create, such as an inactive product that still holds a barcode. The seeds are copied into
    // the lambda.
    void givenProducts(std::vector<ProductSeed> seeds) {
        store.sync([seeds](Conn& c) {
            for (const ProductSeed& seed : seeds) insertProduct(c, seed);
        });
    }
    // Goes through createProduct and awaits it, so the row exists before the call returns, and the
    // returned id can be used by later raw SQL. Prices are fixed at 10,000 kobo cost and 15,000
    // kobo selling.
    QString create(const QString& name, std::optional<QString> category, qint64 stock,
                   qint64 reorder, std::optional<QString> barcode = std::nullopt) {
        CreateProductCommand command;
        command.name = name;
        command.barcode = std::move(barcode);
        command.categoryName = std::move(category);
        command.reorderLevel = reorder;
        command.costPriceKobo = 100'00;
        command.sellingPriceKobo = 150'00;
        command.openingStock = stock;
        return await(products.createProduct(command));
    }
    CatalogueListViewModel* listModel() { return home->list()->viewModel(); }
    int shownRows() { return listModel()->shownCount(); }
    // Requires both the List state and the total; a count alone would not prove the list, rather
    // than the empty state, is on screen.
    void waitForRows(int rows) {
        pumpUntil([&] {
            return home->body()->showing() == ListStateView::Showing::List &&
                   listModel()->totalCount() == rows;
        });
        settle();
    }
    // An absent label yields an empty string, so a wrong object name fails the comparison instead
    // of dereferencing null.
    QString labelText(const QString& name) {
        auto* label = control<QLabel>(home, name);
        return label ? label->text() : QString();
    }
    // Presses a row as a person would: on its name, or on its actions button.
    void pressRow(int shownRow, bool onActions = false) {
        // visualRect is in viewport coordinates, so the click goes to the viewport, not the list
        // itself.
        QListView* list = home->list()->list();
        const QRect row = list->visualRect(list->model()->index(shownRow, 0));
        auto* delegate = static_cast<CatalogueRowDelegate*>(list->itemDelegate());
        // The delegate's own layout picks the hit area, so the click follows any change to where
        // text or the actions button are drawn: text opens the edit dialog, actions opens the row
        // menu.
        const QRect target = onActions ? delegate->layout(row).actions : delegate->layout(row).text;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
    }
    // Null when no menu is open, which tests use to assert the menu appeared.
    QWidget* actionsMenu() { return home->findChild<QWidget*>(QStringLiteral("popupMenu")); }
    void chooseStock(int index) {
        auto* stock = control<QComboBox>(home, "catalogueStock");
        stock->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is raised by hand to make
        // the screen react as it would to a person's choice.
        emit stock->activated(index);
        settle();
    }
    void fillAddDialog(const QString& name, const QString& barcode = {}) {
        // A failed ASSERT inside this void helper returns from the helper only, and the calling
        // test carries on to its next step.
        waitForDialog("addProductDialog");
        ASSERT_TRUE(typeInto(dialog(), "productName", name));
        if (!barcode.isEmpty()) {
            ASSERT_TRUE(typeInto(dialog(), "productBarcode", barcode));
        }
        ASSERT_TRUE(typeInto(dialog(), "productCost", "100"));
        ASSERT_TRUE(typeInto(dialog(), "productSelling", "150"));
        ASSERT_TRUE(click(dialog(), "addProductSave"));
        // Returns once the dialog closes, before any resulting message, so callers wait for the
        // message or rows themselves.
        pumpUntil([&] { return dialog() == nullptr; });
    }
    // Waits for whichever dialog opens next and presses the button with the given object name.
    void confirm(const QString& name) {
        waitForDialog();
        ASSERT_TRUE(click(dialog(), name));
    }
};

}  // namespace

TEST_F(CatalogHomeTest, EmptyCatalogueGivesWayToTheListAndTheHeaderFollowsTheWidth) {
    open();
    EXPECT_EQ(home->body()->showing(), ListStateView::Showing::Empty);
    EXPECT_EQ(home->title(), "Product Catalogue");
    EXPECT_EQ(home->subtitleLabel()->text(), "Manage products, prices and stock");
    // All three empty-state actions must show while the catalogue has no rows.
    EXPECT_TRUE(control<QWidget>(home, "emptyAddProduct")->isVisible());
    EXPECT_TRUE(control<QWidget>(home, "emptyImport")->isVisible());
    EXPECT_TRUE(control<QWidget>(home, "emptyLoadSamples")->isVisible());
    EXPECT_FALSE(screenshot("catalog_home", "empty").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("catalog_home", "empty_small").isEmpty());

    // Created after open(); the list replaces the empty state without reopening the page.
    create(QStringLiteral("Peak Milk 400g"), QStringLiteral("Dairy"), 12, 3);
    waitForRows(1);
    EXPECT_EQ(labelText("catalogueSummary"), "1 products");

    // The sample catalogue stays reachable once the list shows.
    ASSERT_TRUE(click(home, "catalogueMoreActions"));
    settle();
    // The sample loader moves into the header's overflow menu once rows exist.
    ASSERT_NE(actionsMenu(), nullptr);
    EXPECT_EQ(control<QPushButton>(actionsMenu(), "loadSampleProducts")->text(),
              "Load 45 Sample Products");
    actionsMenu()->close();

    // 949 and 950 bracket the header breakpoint: at 949 the buttons drop their text and carry it
    // as a tooltip instead, at 950 the text shows and the tooltips are empty.
    const struct {
        int width;
        bool iconOnly;
    } widths[] = {{949, true}, {950, false}};
    for (const auto& w : widths) {
        resizeWindow(w.width, 700);
        EXPECT_EQ(home->headerIsIconOnly(), w.iconOnly) << w.width;
        auto* add = control<QPushButton>(home, "addProduct");
        EXPECT_EQ(add->text(), w.iconOnly ? QString() : QStringLiteral("Add Product"));
        EXPECT_EQ(add->toolTip(), w.iconOnly ? QStringLiteral("Add Product") : QString());
        EXPECT_EQ(control<QPushButton>(home, "catalogueImport")->toolTip(),
                  w.iconOnly ? QStringLiteral("Import CSV / Excel") : QString());
        EXPECT_EQ(control<QPushButton>(home, "catalogueCategories")->toolTip(),
                  w.iconOnly ? QStringLiteral("Categories") : QString());
    }
}

TEST_F(CatalogHomeTest, TheListFiltersShowsEachStateAndPrintsLabelsOfWhatItShows) {
    create(QStringLiteral("Peak Milk 400g"), QStringLiteral("Dairy"), 12, 3,
           QStringLiteral("6151234500019"));
    // " Grains " and "Grains" end up as one category: the combo below holds 4 entries, All plus
    // Beverages, Dairy and Grains, and the uncategorised soap adds none.
    create(QStringLiteral("Golden Penny Semovita 1kg"), QStringLiteral(" Grains "), 3, 5);
    create(QStringLiteral("Dangote Sugar 500g"), QStringLiteral("Grains"), 0, 5,
           QStringLiteral("6154000123456"));
    create(QStringLiteral("Élan Bath Soap"), std::nullopt, 5, 5);
    // A long name and category test that the columns keep their places when text overflows.
    create(QStringLiteral("Lipton Yellow Label Tea, 100 bags of the finest black tea leaves"),
           QStringLiteral("Beverages and hot drinks of every kind"), 40, 5);
    open();
    waitForRows(5);
    EXPECT_TRUE(home->list()->isWide());
    EXPECT_TRUE(home->list()->isToolbarOneRow());
    EXPECT_EQ(labelText("catalogueSummary"), "5 products");
    EXPECT_FALSE(control<QWidget>(home, "resetFilters")->isVisible());
    EXPECT_EQ(control<QComboBox>(home, "catalogueCategory")->count(), 4)
        << "All categories, then Beverages…, Dairy, Grains";
    {
        // Each caption sits over its column: starts with it, or ends with it for the price.
        QListView* list = home->list()->list();
        auto* delegate = static_cast<CatalogueRowDelegate*>(list->itemDelegate());
        // The row's layout is moved from viewport into window coordinates so it can be compared
        // with the captions, which are mapped to the window too.
        const CatalogueRowDelegate::Layout row =
            delegate->layout(list->visualRect(list->model()->index(0, 0))
                                 .translated(list->viewport()->mapTo(&window(), QPoint(0, 0))));
        const auto span = [&](const char* name) {
            auto* caption = control<QLabel>(home, QString::fromLatin1(name));
            const QPoint left = caption->mapTo(&window(), QPoint(0, 0));
            // Right edge is inclusive, hence width minus one, to match QRect::right.
            return std::pair(left.x(), left.x() + caption->width() - 1);
        };
        EXPECT_EQ(span("catalogueHeadCategory").first, row.category.left());
        EXPECT_EQ(span("catalogueHeadStock").first, row.stock.left());
        EXPECT_EQ(span("catalogueHeadPrice").second, row.price.right());
    }
    EXPECT_FALSE(screenshot("catalog_home", "list").isEmpty());

    resizeWindow(1024, 600);
    EXPECT_TRUE(home->list()->isToolbarOneRow());
    EXPECT_FALSE(home->list()->isWide()) << "content under 1000 wide";
    EXPECT_FALSE(screenshot("catalog_home", "list_small").isEmpty());
    resizeWindow(1280, 720);

    // Choice 1 keeps rows with stock above zero and at or under the reorder level: Semovita 3 of 5
    // and soap 5 of 5 stay, sugar at 0, milk 12 of 3 and tea 40 of 5 drop, giving "2 of 5".
    chooseStock(1);
    EXPECT_EQ(labelText("catalogueSummary"), "2 of 5 products");
    // In the live list's order; the store's ordering folds ASCII letters only.
    EXPECT_EQ(listModel()->shownAt(0).name, "Golden Penny Semovita 1kg");
    EXPECT_EQ(listModel()->shownAt(1).name, "Élan Bath Soap");
    EXPECT_TRUE(control<QWidget>(home, "resetFilters")->isVisible());
    EXPECT_FALSE(screenshot("catalog_home", "low_stock").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("catalog_home", "low_stock_small").isEmpty());
    resizeWindow(1280, 720);

    ASSERT_TRUE(click(home, "printShelfLabels"));
    waitForDialog("barcodeLabelDialog");
    auto* labels = qobject_cast<BarcodeLabelDialog*>(dialog());
    ASSERT_NE(labels, nullptr);
    // The label dialog gets exactly the filtered rows, in shown order, not the whole catalogue.
    const std::vector<BarcodeLabelItem>& items = labels->viewModel()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], BarcodeLabelItem::fromProduct(listModel()->shownAt(0)));
    EXPECT_EQ(items[1], BarcodeLabelItem::fromProduct(listModel()->shownAt(1)));
    ASSERT_TRUE(click(dialog(), "labelCloseButton"));
    pumpUntil([&] { return dialog() == nullptr; });

    // Surrounding spaces do not make the search match; with nothing shown the print button is
    // disabled and reports a count of 0.
    ASSERT_TRUE(typeInto(home, "catalogueListSearch", "  nothing like this "));
    settle();
    EXPECT_EQ(labelText("catalogueSummary"), "0 of 5 products");
    EXPECT_FALSE(control<QPushButton>(home, "printShelfLabels")->isEnabled());
    EXPECT_EQ(control<QPushButton>(home, "printShelfLabels")->text(), "Print Shelf Labels (0)");
    EXPECT_TRUE(control<QWidget>(home, "catalogueNoMatch")->isVisible());
    EXPECT_FALSE(screenshot("catalog_home", "no_match").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("catalog_home", "no_match_small").isEmpty());

    // One button resets both the search text and the stock choice.
    ASSERT_TRUE(click(home, "clearAllFilters"));
    settle();
    EXPECT_EQ(labelText("catalogueSummary"), "5 products");
    EXPECT_EQ(control<QLineEdit>(home, "catalogueListSearch")->text(), QString());
    EXPECT_EQ(control<QComboBox>(home, "catalogueStock")->currentText(), "All stock");
}

// A row shows every badge, wrapped onto as many lines as they need and the row grown to hold them:
// a bundle's wholesale price and tax state in the wide list, and its low stock beside a two-line
// name in the narrow one.
TEST_F(CatalogHomeTest, ARowGrowsToShowEveryBadge) {
    // The bundle is made a normal product first, then raw SQL turns it into a bundle with a
    // wholesale price and no tax, which createProduct does not set.
    const QString bundle =
        create(QStringLiteral("Breakfast Hamper: Peak Milk 400g, Milo 400g and Golden Morn 1kg"),
               QStringLiteral("Hampers & Gifts"), 2, 5, QStringLiteral("6150000000017"));
    store.sync([bundle](Conn& c) {
        c.execute(QStringLiteral("UPDATE \"products\" SET \"product_type\" = 'BUNDLE', "
                                 "\"wholesale_price_kobo\" = 1250000, \"is_taxable\" = 0 "
                                 "WHERE \"id\" = ?"),
                  {bundle});
    });
    create(QStringLiteral("Peak Milk 400g"), QStringLiteral("Dairy"), 12, 3,
           QStringLiteral("6151234500019"));
    open();
    waitForRows(2);
    QListView* list = home->list()->list();
    auto* delegate = static_cast<CatalogueRowDelegate*>(list->itemDelegate());
    const auto rowRect = [&](int row) { return list->visualRect(list->model()->index(row, 0)); };
    const auto shown = [&](int row) {
        return delegate->detailsShown(rowRect(row), listModel()->shownAt(row), list->font());
    };
    // The bundle sorts first, so row 0 is the tall one.
    ASSERT_EQ(listModel()->shownAt(0).id, bundle);

    resizeWindow(1100, 720);
    settle();
    EXPECT_TRUE(home->list()->isWide());
    // 1,250,000 kobo shows as ₦12,500.00; the wide list's details leave out category and stock,
    // which the narrow list adds below.
    EXPECT_EQ(shown(0),
              (QStringList{"6150000000017", "BUNDLE", "Wholesale: ₦12,500.00", "Tax exempt"}));
    EXPECT_GT(rowRect(0).height(), CatalogueRowDelegate::kWideHeight);
    // Only the row with many badges grows; the plain row keeps the fixed height.
    EXPECT_EQ(rowRect(1).height(), CatalogueRowDelegate::kWideHeight);
    // Rows sit edge to edge, so the taller row pushes the next one down with no gap or overlap.
    EXPECT_EQ(rowRect(1).top(), rowRect(0).bottom() + 1);
    EXPECT_FALSE(screenshot("catalog_home", "badges_1100").isEmpty());

    // As narrow as the window goes: its least width is just under 800.
    resizeWindow(800, 600);
    settle();
    EXPECT_FALSE(home->list()->isWide());
    // Stock 2 under a reorder level of 5 reads "2 · Low stock"; the other row at 12 of 3 reads
    // plainly as in stock.
    EXPECT_EQ(shown(0), (QStringList{"6150000000017", "Hampers & Gifts", "2 · Low stock", "BUNDLE",
                                     "Wholesale: ₦12,500.00", "Tax exempt"}));
    EXPECT_EQ(shown(1), (QStringList{"6151234500019", "Dairy", "12 in stock", "Taxable"}));
    EXPECT_GT(rowRect(0).height(), CatalogueRowDelegate::kNarrowHeight);
    EXPECT_FALSE(screenshot("catalog_home", "badges_narrow").isEmpty());
    resizeWindow(1280, 720);
}

TEST_F(CatalogHomeTest, AddRefusalsShowInRedAndAddNothing) {
    // The inactive seed holds the barcode used later and counts in the store, yet the list must
    // stay on its empty state.
    givenProducts({{.id = "old-1",
                    .name = "Retired Biscuits",
                    .categoryName = std::nullopt,
                    .isActive = false,
                    .barcode = QStringLiteral("6150000000011")}});
    open();
    ASSERT_TRUE(click(home, "emptyAddProduct"));
    fillAddDialog(QStringLiteral("A"));
    // The name check refuses "A" before anything is written; the row count stays at the seed's 1.
    waitForMessage("Must be at least 2 characters.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_EQ(countRows(store, "products"), 1);

    ASSERT_TRUE(click(home, "emptyAddProduct"));
    fillAddDialog(QStringLiteral("Cabin Biscuits"), QStringLiteral("6150000000011"));
    // Waits for the text to move past the previous error, so the check reads the barcode refusal,
    // not the name one.
    pumpUntil([&] { return messenger().currentText() != "Must be at least 2 characters."; });
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error)
        << "a barcode another product holds is told, not swallowed";
    // The store's unique-constraint text reaches the messenger as it stands.
    EXPECT_TRUE(messenger().currentText().contains("UNIQUE"))
        << messenger().currentText().toStdString();
    EXPECT_EQ(countRows(store, "products"), 1);
    EXPECT_EQ(home->body()->showing(), ListStateView::Showing::Empty);

    // The header's add button works while the empty state shows; a valid name with no barcode
    // saves and the inactive seed still stays out of the list.
    ASSERT_TRUE(click(home, "addProduct"));
    fillAddDialog(QStringLiteral("Cabin Biscuits"));
    waitForRows(1);
    EXPECT_EQ(listModel()->shownAt(0).name, "Cabin Biscuits");
}

TEST_F(CatalogHomeTest, EditingAProductDeletedMeanwhileSaysSo) {
    const QString id = create(QStringLiteral("Peak Milk 400g"), QStringLiteral("Dairy"), 12, 3);
    open();
    waitForRows(1);
    pressRow(0);
    waitForDialog("editProductDialog");
    // The product vanishes while its edit dialog is open; the rows naming it go first, then the
    // product itself.
    store.sync([id](Conn& c) {
        c.execute(QStringLiteral("DELETE FROM stock_movements WHERE product_id = ?"), {id});
        c.execute(QStringLiteral("DELETE FROM sync_outbox"), {});
        c.execute(QStringLiteral("DELETE FROM products WHERE id = ?"), {id});
    });
    ASSERT_TRUE(click(dialog(), "editProductSave"));
    waitForMessage("Product no longer exists.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
}

TEST_F(CatalogHomeTest, DeactivatingAsksFirstAndTheRowLeaves) {
    create(QStringLiteral("Peak Milk 400g"), QStringLiteral("Dairy"), 12, 3);
    create(QStringLiteral("Milo 400g"), QStringLiteral("Beverages"), 8, 3);
    open();
    waitForRows(2);
    // Milo sorts before Peak Milk, so row 1 is Peak Milk, as the menu's name confirms.
    pressRow(1, true);
    settle();
    ASSERT_NE(actionsMenu(), nullptr);
    EXPECT_EQ(actionsMenu()->accessibleName(), "Actions for Peak Milk 400g");
    ASSERT_TRUE(click(actionsMenu(), "deactivate"));
    waitForDialog();
    // Every label in the dialog is gathered, so the title and the body are matched without knowing
    // their object names.
    const QList<QLabel*> texts = dialog()->findChildren<QLabel*>();
    QStringList shown;
    for (const QLabel* label : texts) shown << label->text();
    EXPECT_TRUE(shown.contains("Deactivate product?"));
    EXPECT_TRUE(
        shown.contains("Peak Milk 400g will be removed from checkout. Existing sales and "
                       "stock history will be kept."));
    ASSERT_TRUE(click(dialog(), "confirmButton"));
    // The deactivated product leaves the list, which is back to one row.
    waitForRows(1);
    EXPECT_EQ(listModel()->shownAt(0).name, "Milo 400g");
}

TEST_F(CatalogHomeTest, ARowsActionsButtonIsReachedByTabAndOpensItsMenu) {
    create(QStringLiteral("Peak Milk 400g"), QStringLiteral("Dairy"), 12, 3);
    create(QStringLiteral("Milo 400g"), QStringLiteral("Beverages"), 8, 3);
    open();
    waitForRows(2);
    QListView* list = home->list()->list();
    auto* more = control<RowButton>(home, QStringLiteral("catalogueRowActions"));
    // The actions button is shown for a row only after layout, hence the wait before focusing.
    pumpUntil([&] { return more->isVisible(); });
    list->setFocus();
    list->setCurrentIndex(list->model()->index(1, 0));
    // Tab from the list's current row lands on that row's actions button, which must lie inside
    // row 1's rectangle.
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), more);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(more);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(QAccessible::Name), "Product actions");
    // The description carries the row's product name, so screen readers tell the row buttons
    // apart.
    EXPECT_EQ(read->text(QAccessible::Description), listModel()->shownAt(1).name);
    EXPECT_TRUE(list->visualRect(list->model()->index(1, 0)).contains(more->geometry()));

    // Space on the focused button opens the same menu a click does.
    QTest::keyClick(more, Qt::Key_Space);
    settle();
    ASSERT_NE(actionsMenu(), nullptr);
    EXPECT_EQ(actionsMenu()->accessibleName(), "Actions for " + listModel()->shownAt(1).name);
    actionsMenu()->close();
}

TEST_F(CatalogHomeTest, SampleCatalogueLoadsOnceAndWaitsForABackupToEnd) {
    open();
    // While maintenance runs, the shared guard refuses the sample load and nothing is written.
    maintenance.begin();
    ASSERT_TRUE(click(home, "emptyLoadSamples"));
    confirm("confirmButton");
    waitForMessage(
        "Failed to load sample products: Store data is locked for "
        "backup/restore. Please wait.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_EQ(countRows(store, "products"), 0);
    maintenance.finish();

    ASSERT_TRUE(click(home, "emptyLoadSamples"));
    confirm("confirmButton");
    // The loader either shows a spinner first or finishes at once; either proves the second load
    // started.
    pumpUntil([&] {
        return messenger().currentIcon() == MessageIcon::Spinner ||
               messenger().currentKind() == MessageKind::Success;
    });
    // No network here: the products are stored, but no photo came with them.
    waitForMessage("Successfully loaded 45 sample products!");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    waitForRows(45);

    ASSERT_TRUE(click(home, "catalogueMoreActions"));
    settle();
    ASSERT_TRUE(click(actionsMenu(), "loadSampleProducts"));
    confirm("confirmButton");
    // A second load adds nothing and says so; the count stays at 45.
    waitForMessage("All 45 sample products already exist in catalogue.");
    EXPECT_EQ(countRows(store, "products"), 45);
}
