/*
 * Drives the real CategoriesScreen widget through the screen fixture. Tests open the screen over a
 * test store, click and type into controls found by object name, wait with pumpUntil for the
 * asynchronous view model, then read labels, list rows, dialogs and messenger messages.
 * Screenshots capture key states, some also at 1024×600. Products are written straight into the
 * store with givenProducts, not through the screen, so tests wait for the screen to reflect them.
 */
#include "features/catalog/presentation/categories_screen.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/catalog/presentation/create_category_dialog.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/widget_driver.h"

#include <QLabel>
#include <QListView>
#include <QPointer>

using namespace quillo;
using namespace quillo::test;

namespace {

class CategoriesScreenTest : public ScreenFixture {
protected:
    TestStore store;
    // Fixed time for the repository's timestamps.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    CategoryRepository repo{store.db(),
                            std::make_unique<SequenceIdGenerator>(QStringLiteral("cat-")), clock};
    // Null until open creates the screen.
    CategoriesScreen* screen = nullptr;

    // Waits for the view model's first load before any test reads the screen.
    void open() {
        screen = new CategoriesScreen({repo});
        showRoot(screen);
        pumpUntil([&] { return screen->viewModel()->hasLoaded(); });
        settle();
    }
    // Returns once no dialog is open, after any closing work has been processed.
    void waitForNoDialog() {
        pumpUntil([&] { return dialog() == nullptr; });
        settle();
    }
    // A missing label yields an empty string, so the test fails on the text instead of crashing.
    QString labelText(QWidget* root, const QString& name) {
        auto* label = control<QLabel>(root, name);
        return label ? label->text() : QString();
    }
    // Counts the rows in the list view's model, which is what remains after the search.
    int shownRows() { return screen->list()->model()->rowCount(); }
    void waitForRows(int rows) {
        pumpUntil([&] { return shownRows() == rows; });
        settle();
    }
    // Inserts all seeds inside one sync call on the store.
    void givenProducts(std::vector<ProductSeed> seeds) {
        store.sync([seeds](Conn& c) {
            for (const ProductSeed& seed : seeds) insertProduct(c, seed);
        });
    }
};

}  // namespace

// An empty store shows the empty state and counts a product with no category as uncategorised.
// Seeding adds seven categories. Search narrows the list and switches to the no-match empty state.
TEST_F(CategoriesScreenTest, EmptyStoreSeedsTheStandardCategoriesAndSearches) {
    givenProducts({{.id = "p-1", .name = "Loose Rice", .categoryName = std::nullopt}});
    open();
    EXPECT_EQ(labelText(screen, "categoryEmptyTitle"), "No Categories Configured");
    EXPECT_EQ(labelText(screen, "categoryEmptyText"),
              "Create custom categories to organize your products and streamline checkout.");
    EXPECT_TRUE(control<QWidget>(screen, "emptyCreateCategory")->isVisible());
    EXPECT_EQ(labelText(screen, "totalCategoriesValue"), "0");
    EXPECT_EQ(labelText(screen, "uncategorizedItemsValue"), "1");
    EXPECT_EQ(labelText(screen, "uncategorizedItemsNote"), "Needs category assignment");
    EXPECT_FALSE(screenshot("categories_screen", "empty").isEmpty());

    // This product has an empty-string category. The count becomes 2 after seeding, so an empty
    // name counts as uncategorised just like a null one.
    givenProducts({{.id = "p-2", .name = "Loose Beans", .categoryName = QString()}});
    ASSERT_TRUE(click(screen, "seedCategories"));
    waitForRows(7);
    pumpUntil([&] { return labelText(screen, "uncategorizedItemsValue") == "2"; });
    EXPECT_EQ(labelText(screen, "totalCategoriesValue"), "7");
    EXPECT_EQ(labelText(screen, "categoryShowing"), "Showing 7 of 7 categories");
    EXPECT_FALSE(screenshot("categories_screen", "seeded").isEmpty());
    // Takes the small-window screenshot, then restores 1280×720 so later steps use the usual size.
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("categories_screen", "seeded_small").isEmpty());
    resizeWindow(1280, 720);

    // "bev" matches one of the seven seeded categories.
    ASSERT_TRUE(typeInto(screen, "categorySearch", "bev"));
    settle();
    EXPECT_EQ(shownRows(), 1);
    EXPECT_EQ(labelText(screen, "categoryShowing"), "Showing 1 of 7 categories");
    ASSERT_TRUE(typeInto(screen, "categorySearch", "nothing like it"));
    settle();
    EXPECT_EQ(labelText(screen, "categoryEmptyTitle"), "No Matching Categories");
    EXPECT_EQ(labelText(screen, "categoryEmptyText"), "Try adjusting your search query.");
    // The seed button is hidden in the no-match state.
    EXPECT_FALSE(control<QWidget>(screen, "seedCategories")->isVisible());
}

// The product names its category in lower case, yet row 1, "Beverages & Drinks", counts it, so
// assignment matching ignores letter case. An in-use category opens an explanation instead of a
// confirmation. An unused one asks first, and a product assigned during the confirmation makes the
// delete fail with an error message.
TEST_F(CategoriesScreenTest, InUseCategoryExplainsAndAnUnusedOneIsDeleted) {
    await(repo.ensureDefaultCategories());
    givenProducts(
        {{.id = "p-1", .name = "Coke", .categoryName = QStringLiteral("beverages & drinks")}});
    open();
    waitForRows(7);
    EXPECT_EQ(labelText(screen, "assignedProductsValue"), "1");
    // Row 1 is the second category; its display text joins the name with the product chip.
    const QModelIndex drinks = screen->list()->model()->index(1, 0);
    EXPECT_EQ(drinks.data().toString(), "Beverages & Drinks, 1 product");

    // This dialog only explains; closing it deletes nothing.
    screen->deleteRow(1);
    waitForDialog("categoryInUseDialog");
    EXPECT_EQ(labelText(dialog(), "categoryInUseText"),
              "Cannot delete \"Beverages & Drinks\" because it has 1 active product(s) assigned "
              "to it.\n\nPlease reassign or remove these products from the catalogue first, or "
              "deactivate this category instead.");
    EXPECT_FALSE(screenshot("categories_screen", "in_use").isEmpty());
    ASSERT_TRUE(click(dialog(), "categoryInUseOk"));
    waitForNoDialog();
    EXPECT_EQ(shownRows(), 7);

    // Deleting an unused one asks first; Cancel keeps it.
    screen->deleteRow(6);
    waitForDialog("confirmDialog");
    ASSERT_TRUE(click(dialog(), "cancelButton"));
    waitForNoDialog();
    EXPECT_EQ(shownRows(), 7);
    // On the second attempt the user confirms, row 6 (Bakery & Fresh Foods) is removed, and a
    // Default-kind message reports it.
    screen->deleteRow(6);
    waitForDialog("confirmDialog");
    ASSERT_TRUE(click(dialog(), "confirmButton"));
    waitForRows(6);
    pumpUntil(
        [&] { return messenger().currentText() == "Category \"Bakery & Fresh Foods\" deleted."; });
    EXPECT_EQ(messenger().currentKind(), MessageKind::Default);

    // A product names a category between the confirmation and the delete.
    screen->deleteRow(2);
    waitForDialog("confirmDialog");
    // The product is inserted while the confirmation is open. The list's count of 0 is now stale,
    // and the delete is refused when it runs.
    givenProducts({{.id = "p-2",
                    .name = "Chin Chin",
                    .categoryName = QStringLiteral("Snacks & Confectionery")}});
    ASSERT_TRUE(click(dialog(), "confirmButton"));
    pumpUntil([&] { return messenger().currentKind() == MessageKind::Error; });
    EXPECT_EQ(messenger().currentText(),
              "Cannot delete \"Snacks & Confectionery\" because 1 product(s) are "
              "assigned to it. Please reassign or delete the products first, or deactivate the "
              "category.");
    EXPECT_FALSE(screenshot("categories_screen", "delete_refused").isEmpty());
}

// A one-character name stops at a field error with no write. The preview shows the code in upper
// case, and swatch 7 stores #E11D48. An edit that renames to an existing name is refused inside
// the dialog, and clearing the code saves it as null.
TEST_F(CategoriesScreenTest, CreateAndEditThroughTheCategoryDialog) {
    open();
    ASSERT_TRUE(click(screen, "newCategory"));
    waitForDialog("createCategoryDialog");
    EXPECT_EQ(labelText(dialog(), "categoryDialogTitle"), "New Product Category");
    ASSERT_TRUE(typeInto(dialog(), "categoryName", "S"));
    ASSERT_TRUE(click(dialog(), "categorySubmit"));
    settle();
    EXPECT_EQ(labelText(dialog(), "categoryNameError"),
              "Please enter a category name (min 2 characters)");
    EXPECT_EQ(countRows(store, "categories"), 0);

    ASSERT_TRUE(typeInto(dialog(), "categoryName", "Spices"));
    ASSERT_TRUE(typeInto(dialog(), "categoryCode", "spc"));
    // Swatch 7 is the colour checked as #E11D48 after the save.
    ASSERT_TRUE(click(dialog(), "categorySwatch7"));
    settle();
    EXPECT_EQ(labelText(dialog(), "categoryPreview"), "[SPC] Spices");
    EXPECT_FALSE(screenshot("category_dialog", "create").isEmpty());
    ASSERT_TRUE(click(dialog(), "categorySubmit"));
    waitForRows(1);
    pumpUntil(
        [&] { return messenger().currentText() == "Category \"Spices\" created successfully."; });
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(screen->viewModel()->rows()->rowAt(0).category.colorHex, "#E11D48");

    // Created straight through the repository; the screen picks it up, reaching two rows.
    await(repo.createCategory("Herbs", std::nullopt, "#16A34A"));
    waitForRows(2);
    // Row 0 is the category being edited, and its final name is read back from the first entry of
    // getCategories.
    screen->editRow(0);
    waitForDialog("createCategoryDialog");
    EXPECT_EQ(labelText(dialog(), "categoryDialogTitle"), "Edit Category");
    ASSERT_TRUE(typeInto(dialog(), "categoryName", "Herbs"));
    ASSERT_TRUE(click(dialog(), "categorySubmit"));
    // The duplicate-name refusal appears in the dialog's error label and the dialog stays open.
    pumpUntil([&] { return !labelText(dialog(), "categoryError").isEmpty(); });
    EXPECT_EQ(labelText(dialog(), "categoryError"),
              "Another category named \"Herbs\" already exists.");
    EXPECT_FALSE(screenshot("category_dialog", "edit_refused").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("category_dialog", "edit_refused_small").isEmpty());
    resizeWindow(1280, 720);
    ASSERT_TRUE(typeInto(dialog(), "categoryName", "Hot Spices"));
    // An empty code is saved as no code at all, as the check of edited.code shows.
    ASSERT_TRUE(typeInto(dialog(), "categoryCode", ""));
    ASSERT_TRUE(click(dialog(), "categorySubmit"));
    pumpUntil([&] {
        return messenger().currentText() == "Category \"Hot Spices\" updated successfully.";
    });
    waitForNoDialog();
    const Category edited = await(repo.getCategories())[0];
    EXPECT_EQ(edited.name, "Hot Spices");
    EXPECT_EQ(edited.code, std::nullopt);
}

// Both Cancel and the close button resolve the task from show with no category and write nothing.
TEST_F(CategoriesScreenTest, CategoryDialogCancelAndCloseGiveNothing) {
    open();
    auto cancelled = CreateCategoryDialog::show(screen, repo);
    waitForDialog("createCategoryDialog");
    ASSERT_TRUE(click(dialog(), "categoryCancel"));
    EXPECT_EQ(await(cancelled), std::nullopt);
    auto closed = CreateCategoryDialog::show(screen, repo);
    waitForDialog("createCategoryDialog");
    ASSERT_TRUE(click(dialog(), "categoryDialogClose"));
    EXPECT_EQ(await(closed), std::nullopt);
    EXPECT_EQ(countRows(store, "categories"), 0);
}

// The screen is destroyed while its dialog is open. Submitting still creates the category, but no
// message is shown.
TEST_F(CategoriesScreenTest, ACategoryMadeAfterTheScreenClosedShowsNoMessage) {
    open();
    ASSERT_TRUE(click(screen, "newCategory"));
    waitForDialog("createCategoryDialog");
    QWidget* categoryDialog = dialog();
    // The screen goes while its dialog is still open.
    QPointer<CategoriesScreen> closing(screen);
    // Replacing the root widget removes the screen; the QPointer becomes null once it is deleted.
    showRoot(new QWidget);
    pumpUntil([&] { return closing.isNull(); });
    ASSERT_TRUE(typeInto(categoryDialog, "categoryName", "Spices"));
    ASSERT_TRUE(click(categoryDialog, "categorySubmit"));
    waitForNoDialog();
    EXPECT_EQ(countRows(store, "categories"), 1);
    // The row was written, yet the messenger stayed silent.
    EXPECT_FALSE(messenger().isShowing());
}
