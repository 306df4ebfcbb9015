/*
 * Tests CreateCategoryViewModel and CategoriesScreenViewModel without widgets, against a test
 * store. Both use a CategoryRepository with "cat-" ids and a FakeClock set to 23:30 UTC. A dialog
 * model is built for each case through `dialog`, in create mode or, given a category, edit mode.
 * The screen model comes from openScreen, which records every notify text and tone in a Told and
 * waits for the first load. The fixture destructor checks the store for dangling references at the
 * end of every test.
 */
#include "features/catalog/application/category_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/catalog/presentation/categories_screen_view_model.h"
#include "features/catalog/presentation/create_category_view_model.h"
#include "support/sequence_id_generator.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

class CategoryModelsTest : public ::testing::Test {
protected:
    // repo is declared after store and clock, so both exist when it is built from them.
    CategoryModelsTest()
        : repo(store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("cat-")), clock) {}
    // Runs at teardown, so each test also ends with a check of references in the store.
    ~CategoryModelsTest() override { expectNoDanglingReferences(store.db()); }

    // With no category the model is in create mode; with one it edits that category. Both share
    // the fixture clock.
    std::unique_ptr<CreateCategoryViewModel> dialog(std::optional<Category> category = {}) {
        return std::make_unique<CreateCategoryViewModel>(repo, std::move(category), clock);
    }
    // Reads back the stored row by exact name, showing what the repository actually wrote.
    Category stored(const QString& name) {
        return store.sync([name](Conn& c) {
            return c.single<Category>(QStringLiteral("WHERE \"name\" = ?"), {name});
        });
    }
    void givenProducts(std::vector<ProductSeed> seeds) {
        store.sync([seeds](Conn& c) {
            for (const ProductSeed& seed : seeds) insertProduct(c, seed);
        });
    }

    TestStore store;
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(23, 30), Qt::UTC));
    CategoryRepository repo;
};

// What the screen's model told, in order.
struct Told {
    // texts and tones are appended together, so equal indexes belong to the same notification.
    QStringList texts;
    QList<MessageKind> tones;
};

// notify is connected before start, so no message from loading is missed. The model is returned
// only after its first load.
std::unique_ptr<CategoriesScreenViewModel> openScreen(CategoryRepository& repo, Told* told) {
    auto vm =
        std::make_unique<CategoriesScreenViewModel>(CategoriesScreenViewModel::Services{repo});
    // Captures the Told pointer, which must outlive the returned model.
    QObject::connect(vm.get(), &CategoriesScreenViewModel::notify,
                     [told](const QString& text, MessageKind tone) {
                         told->texts << text;
                         told->tones << tone;
                     });
    vm->start();
    pumpUntil([&] { return vm->hasLoaded(); });
    return vm;
}

}  // namespace

// Create mode starts with #16A34A as swatch 0. The preview trims the name and upper-cases the
// code. Edit mode changes the texts, and a colour's palette position is found regardless of letter
// case.
TEST_F(CategoryModelsTest, DialogTextsFollowTheModeAndTheTyping) {
    auto create = dialog();
    EXPECT_EQ(create->title(), "New Product Category");
    EXPECT_EQ(create->subtitle(), "Create a category to group products and filter reports");
    EXPECT_EQ(create->submitLabel(), "Create Category");
    EXPECT_EQ(create->selectedColorHex(), "#16A34A");
    EXPECT_EQ(create->selectedSwatch(), 0);
    EXPECT_EQ(create->previewText(), "Category Preview");
    create->setName(QStringLiteral("  Canned Goods "));
    create->setCode(QStringLiteral(" cg "));
    EXPECT_EQ(create->previewText(), "[CG] Canned Goods");
    // A 10-letter code is cut to its first 8 letters, "ABCDEFGH".
    create->setCode(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(create->code(), "ABCDEFGH");
    // #475569 is palette entry 9.
    create->selectColor(QStringLiteral("#475569"));
    EXPECT_EQ(create->selectedSwatch(), 9);

    Category odd{.id = "c-1", .name = "Odd", .colorHex = QStringLiteral("#0f766e")};
    auto edit = dialog(odd);
    EXPECT_EQ(edit->title(), "Edit Category");
    EXPECT_EQ(edit->subtitle(), "Update category name, code, or badge color");
    EXPECT_EQ(edit->submitLabel(), "Save Changes");
    // A colour outside the palette marks no swatch but still colours the badge.
    EXPECT_EQ(edit->selectedSwatch(), -1);
    // "#0f766e" is parsed into its red, green and blue bytes 0x0F, 0x76, 0x6E.
    EXPECT_EQ(edit->color(), QColor(0x0F, 0x76, 0x6E));
    odd.colorHex = QStringLiteral("#ea580c");
    // The lower-case "#ea580c" still finds swatch 6, so palette matching ignores letter case.
    EXPECT_EQ(dialog(odd)->selectedSwatch(), 6);
}

// " B " trims to one character. Submitting sets only the field error, leaves the banner empty,
// never reaches the access guard and writes no row.
TEST_F(CategoryModelsTest, AOneCharacterNameStopsAtTheFieldAndCallsNothing) {
    int guardCalls = 0;
    // Counts calls and lets every one through.
    repo.accessGuard = [&guardCalls]() -> QCoro::Task<> {
        ++guardCalls;
        co_return;
    };
    auto vm = dialog();
    vm->setName(QStringLiteral(" B "));
    EXPECT_EQ(await(vm->submit()), std::nullopt);
    EXPECT_EQ(vm->nameError(), "Please enter a category name (min 2 characters)");
    EXPECT_FALSE(vm->error());
    EXPECT_FALSE(vm->isSaving());
    EXPECT_EQ(guardCalls, 0);
    EXPECT_EQ(countRows(store, "categories"), 0);
}

// The name and code are trimmed and the code upper-cased; a code of only spaces is stored as null.
TEST_F(CategoryModelsTest, CreatesWithTrimmedValuesAndANullCodeForAnEmptyOne) {
    auto vm = dialog();
    vm->setName(QStringLiteral("  Spices "));
    vm->setCode(QStringLiteral(" sp "));
    vm->selectColor(QStringLiteral("#E11D48"));
    const std::optional<Category> made = await(vm->submit());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "Spices");
    EXPECT_EQ(made->code, "SP");
    EXPECT_EQ(made->colorHex, "#E11D48");
    EXPECT_EQ(stored("Spices").code, "SP");

    auto blank = dialog();
    blank->setName(QStringLiteral("Herbs"));
    // Three spaces trim to empty, which saves as no code.
    blank->setCode(QStringLiteral("   "));
    EXPECT_EQ(await(blank->submit())->code, std::nullopt);
    EXPECT_EQ(stored("Herbs").code, std::nullopt);
}

// A duplicate name is refused in the banner and keeps the typed name. The refusing guard's message
// appears without any error-kind prefix, and only the first category exists in the end.
TEST_F(CategoryModelsTest, RefusalsShowInTheBannerWithoutTheirKind) {
    await(repo.createCategory(QStringLiteral("Snacks"), std::nullopt, QStringLiteral("#16A34A")));
    auto duplicate = dialog();
    duplicate->setName(QStringLiteral("Snacks"));
    EXPECT_EQ(await(duplicate->submit()), std::nullopt);
    EXPECT_EQ(duplicate->error(), "A category named \"Snacks\" already exists.");
    EXPECT_FALSE(duplicate->isSaving());
    EXPECT_EQ(duplicate->name(), "Snacks");

    // From here on the repository refuses access.
    repo.accessGuard = refusingGuard;
    auto refused = dialog();
    refused->setName(QStringLiteral("Drinks"));
    EXPECT_EQ(await(refused->submit()), std::nullopt);
    EXPECT_EQ(refused->error(), "Access denied: Product catalogue");
    EXPECT_EQ(countRows(store, "categories"), 1);
}

// Editing returns a category built by the view model. It keeps the id, colour, display order and
// creation time, and takes updatedAt from the clock.
TEST_F(CategoryModelsTest, EditReturnsTheCategoryBuiltHereWithTheCurrentTime) {
    const Category snacks =
        await(repo.createCategory(QStringLiteral("Snacks"), QStringLiteral("SNK"), "#D97706"));
    // Advances one minute, so updatedAt must differ from createdAt.
    clock->advanceMs(60'000);
    auto vm = dialog(snacks);
    EXPECT_EQ(vm->code(), "SNK");
    vm->setName(QStringLiteral(" Chips "));
    vm->setCode(QString());
    const std::optional<Category> saved = await(vm->submit());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, snacks.id);
    EXPECT_EQ(saved->name, "Chips");
    EXPECT_EQ(saved->code, std::nullopt);
    EXPECT_EQ(saved->colorHex, "#D97706");
    EXPECT_EQ(saved->displayOrder, snacks.displayOrder);
    EXPECT_EQ(saved->createdAt, snacks.createdAt);
    // The clock value is compared in UTC.
    EXPECT_EQ(saved->updatedAt, clock->now().toUTC());
    EXPECT_EQ(stored("Chips").code, std::nullopt);
}

// An empty store opens in the NoCategories state. A product added afterwards is not counted until
// the seed write reloads the figure, which then reads 1. Seeding sends no notification.
TEST_F(CategoryModelsTest, EmptyStoreSeedsAndReadsTheUncategorisedCountAgainOnlyThen) {
    Told told;
    auto vm = openScreen(repo, &told);
    EXPECT_EQ(vm->emptyState(), CategoriesScreenViewModel::EmptyState::NoCategories);
    EXPECT_EQ(vm->uncategorizedCount(), 0);
    EXPECT_EQ(vm->uncategorizedCaption(), "All items categorized");

    // A product without a category appears in the figure only after the next write.
    givenProducts({{.id = "p-1", .name = "Loose Rice", .categoryName = std::nullopt}});
    // The total is still 0 and the uncategorised count has not picked up the new product.
    pumpUntil([&] { return vm->totalCategories() == 0; });
    EXPECT_EQ(vm->uncategorizedCount(), 0);
    await(vm->seed());
    pumpUntil([&] { return vm->totalCategories() == 7; });
    EXPECT_EQ(vm->uncategorizedCount(), 1);
    EXPECT_EQ(vm->uncategorizedCaption(), "Needs category assignment");
    EXPECT_EQ(vm->showingText(), "Showing 7 of 7 categories");
    EXPECT_TRUE(told.texts.isEmpty());

    // Search trims and ignores case, so " bev " and "BEV" each match one of seven.
    vm->setSearchText(QStringLiteral(" bev "));
    EXPECT_EQ(vm->showingText(), "Showing 1 of 7 categories");
    vm->setSearchText(QStringLiteral("BEV"));
    EXPECT_EQ(vm->showingText(), "Showing 1 of 7 categories");
    vm->setSearchText(QStringLiteral("care"));  // by the code CARE and the name "Personal Care"
    EXPECT_EQ(vm->showingText(), "Showing 1 of 7 categories");
    vm->setSearchText(QStringLiteral("zzz"));
    // NoMatches, unlike NoCategories, means categories exist but none match the search.
    EXPECT_EQ(vm->emptyState(), CategoriesScreenViewModel::EmptyState::NoMatches);
    EXPECT_EQ(vm->showingText(), "Showing 0 of 7 categories");
}

// The chip is singular only for exactly one product. The delete tooltip switches to the in-use
// text for any count above zero. orderLine uses the local date of createdAt.
TEST_F(CategoryModelsTest, RowTexts) {
    EXPECT_EQ(CategoriesScreenViewModel::productChip(0), "0 products");
    EXPECT_EQ(CategoriesScreenViewModel::productChip(1), "1 product");
    EXPECT_EQ(CategoriesScreenViewModel::productChip(2), "2 products");
    EXPECT_EQ(CategoriesScreenViewModel::deleteTooltip(0), "Delete Category");
    EXPECT_EQ(CategoriesScreenViewModel::deleteTooltip(1), "In use (1 products)");
    // 23:30 UTC is already the next day on the far side of the date line.
    const Category late{.displayOrder = 3,
                        .createdAt = QDateTime(QDate(2026, 3, 2), QTime(23, 30), Qt::UTC)};
    // Computed from the machine's time zone, so the expected date is right wherever the test runs.
    const bool farEast =
        QDateTime(QDate(2026, 3, 2), QTime(23, 30), Qt::UTC).toLocalTime().date() !=
        QDate(2026, 3, 2);
    EXPECT_EQ(CategoriesScreenViewModel::orderLine(late),
              farEast ? "Order #3 • Created 2026-03-03" : "Order #3 • Created 2026-03-02");
}

// deletePrompt reports in use when the row's product count is above zero, and otherwise asks for
// confirmation. A remove that the store refuses notifies in Error. A delete notifies in Default
// and refreshes the counts, and created and updated announce by name.
TEST_F(CategoryModelsTest, DeleteIsPromptedByUseAndARefusalMeanwhileShowsInRed) {
    await(repo.ensureDefaultCategories());
    givenProducts(
        {{.id = "p-1", .name = "Coke", .categoryName = QStringLiteral("Beverages & Drinks")}});
    Told told;
    auto vm = openScreen(repo, &told);
    // This snapshot is taken once; later removes use these copies even after the store changes.
    const std::vector<CategoryWithProductCount> rows = vm->rows()->rows();
    const CategoryWithProductCount drinks = rows[1];
    ASSERT_EQ(drinks.category.name, "Beverages & Drinks");
    EXPECT_EQ(drinks.productCount, 1);
    EXPECT_EQ(vm->assignedProducts(), 1);
    const auto inUse = CategoriesScreenViewModel::deletePrompt(drinks);
    EXPECT_TRUE(inUse.inUse);
    EXPECT_EQ(inUse.title, "Category In Use");
    EXPECT_EQ(inUse.text,
              "Cannot delete \"Beverages & Drinks\" because it has 1 active product(s) assigned "
              "to it.\n\nPlease reassign or remove these products from the catalogue first, or "
              "deactivate this category instead.");

    const CategoryWithProductCount snacks = rows[2];
    const auto confirm = CategoriesScreenViewModel::deletePrompt(snacks);
    EXPECT_FALSE(confirm.inUse);
    EXPECT_EQ(confirm.title, "Delete Category");
    EXPECT_EQ(confirm.text,
              "Are you sure you want to delete \"Snacks & Confectionery\"? This "
              "action cannot be undone.");

    // A product names the category after the list was shown.
    givenProducts({{.id = "p-2",
                    .name = "Chin Chin",
                    .categoryName = QStringLiteral("Snacks & Confectionery")}});
    // The snapshot still shows 0 products, but the store now has one, so the repository refuses
    // and exactly one Error notice is sent.
    await(vm->remove(snacks.category));
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_EQ(told.texts[0],
              "Cannot delete \"Snacks & Confectionery\" because 1 product(s) are "
              "assigned to it. Please reassign or delete the products first, or deactivate the "
              "category.");
    EXPECT_EQ(told.tones[0], MessageKind::Error);

    const CategoryWithProductCount bakery = rows[6];
    // Adds a product with an empty category. The delete below reloads the figures, so the
    // uncategorised count reads 1 right after it.
    givenProducts({{.id = "p-3", .name = "Loose Beans", .categoryName = QString()}});
    await(vm->remove(bakery.category));
    EXPECT_EQ(told.texts.last(), "Category \"Bakery & Fresh Foods\" deleted.");
    EXPECT_EQ(told.tones.last(), MessageKind::Default);
    EXPECT_EQ(vm->uncategorizedCount(), 1);
    pumpUntil([&] { return vm->totalCategories() == 6; });

    // Only the passed category's name is used in the message; updated ends with the Success tone.
    await(vm->created(Category{.name = "Herbs"}));
    EXPECT_EQ(told.texts.last(), "Category \"Herbs\" created successfully.");
    await(vm->updated(Category{.name = "Spices"}));
    EXPECT_EQ(told.texts.last(), "Category \"Spices\" updated successfully.");
    EXPECT_EQ(told.tones.last(), MessageKind::Success);
}
