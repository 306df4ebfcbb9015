/*
 * Tests CategoryRepository against a real TestStore database, with ids from a SequenceIdGenerator
 * prefixed "cat-" and a FakeClock fixed at one instant. The fixture helpers read rows straight
 * from the store through store.sync, so each check sees what was actually written and not only
 * what the repository hands back. The tests cover seeding the seven standard categories and the
 * names products already use, listing and counting, creating, renaming and deleting with their
 * exact refusal texts, and an access guard that blocks writes. Every test ends with the
 * destructor's expectNoDanglingReferences check on the same database.
 */
#include "features/catalog/application/category_repository.h"

#include "catalog_test_support.h"
#include "support/fail_on_error.h"
#include "support/sequence_id_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QObject>

using namespace quillo;
using namespace quillo::test;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

class CategoryRepositoryTest : public ::testing::Test {
protected:
    // repo's initializer uses store.db() and clock, so repo must stay declared after both: members
    // are built in declaration order, and that order is store, clock, repo.
    CategoryRepositoryTest()
        : repo(store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("cat-")), clock) {}
    // Runs after every test body, so a test can fail here on the state it leaves in the store even
    // when all its own assertions passed.
    ~CategoryRepositoryTest() override { expectNoDanglingReferences(store.db()); }

    // Inserts products directly with insertProduct and skips the repository, so their category
    // names exist with no matching category row until a test seeds one.
    void givenProducts(std::vector<ProductSeed> seeds) {
        store.sync([seeds](Conn& c) {
            for (const ProductSeed& seed : seeds) insertProduct(c, seed);
        });
    }
    // Sorted by display_order so tests can pick rows by position, as the seeding tests do with
    // indexes 0 to 9.
    std::vector<Category> allCategories() {
        return store.sync([](Conn& c) {
            return c.select<Category>(QStringLiteral("ORDER BY \"display_order\""));
        });
    }
    std::vector<std::pair<QString, qint64>> namesAndOrders() {
        std::vector<std::pair<QString, qint64>> out;
        for (const Category& c : allCategories()) out.emplace_back(c.name, c.displayOrder);
        return out;
    }
    // Returns the product's raw categoryName, untrimmed, so tests can see whether a rename or a
    // clear touched that exact text.
    std::optional<QString> categoryOf(const QString& productId) {
        return store.sync([productId](Conn& c) { return c.getById<Product>(productId); })
            .categoryName;
    }
    Category category(const QString& name) {
        return store.sync([name](Conn& c) {
            // Matches the name exactly and expects a single row, so the lookup fails if the name
            // is missing or duplicated.
            return c.single<Category>(QStringLiteral("WHERE \"name\" = ?"), {name});
        });
    }
    // Subscribes with a local QObject as context, runs the event loop until the first list
    // arrives, then returns it; the context and the Subscription are destroyed on return, which
    // ends the listening, and failOnError makes a stream error fail the test.
    std::vector<CategoryWithProductCount> firstCounts() {
        QObject context;
        std::optional<std::vector<CategoryWithProductCount>> seen;
        Subscription sub = repo.watchCategoriesWithCounts().listen(
            &context, [&](const std::vector<CategoryWithProductCount>& v) { seen = v; },
            failOnError());
        pumpUntil([&] { return seen.has_value(); });
        return *seen;
    }

    TestStore store;
    // The instant carries milliseconds, which is why several checks compare timestamps only at
    // whole seconds.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15, 250), Qt::UTC));
    CategoryRepository repo;
};

TEST_F(CategoryRepositoryTest, FreshStoreGetsTheSevenStandardCategoriesInOrder) {
    // The second call must add nothing: the count stays 7, and each row holds order 0 to 6, the
    // expected code|color|name text, isActive, and createdAt equal to updatedAt at the clock's
    // time.
    await(repo.ensureDefaultCategories());
    await(repo.ensureDefaultCategories());

    const std::vector<Category> rows = allCategories();
    ASSERT_EQ(rows.size(), 7u);
    const QStringList expected = {
        "GROC|#16A34A|Groceries & Staples",        "BEV|#0284C7|Beverages & Drinks",
        "SNK|#D97706|Snacks & Confectionery",      "DAIRY|#2563EB|Dairy & Refrigerated",
        "CARE|#9333EA|Toiletries & Personal Care", "CLEAN|#0D9488|Household & Cleaning",
        "BAKE|#EA580C|Bakery & Fresh Foods"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].displayOrder, static_cast<qint64>(i));
        EXPECT_EQ(QStringList({*rows[i].code, *rows[i].colorHex, rows[i].name}).join('|'),
                  expected[static_cast<qsizetype>(i)]);
        EXPECT_TRUE(rows[i].isActive);
        EXPECT_EQ(rows[i].createdAt, rows[i].updatedAt);
        EXPECT_EQ(rows[i].createdAt.toSecsSinceEpoch(), clock->now().toSecsSinceEpoch());
    }
}

TEST_F(CategoryRepositoryTest, ProductCategoryNamesBecomeCategoriesOnceEach) {
    // "beverages & drinks" matches a standard name without regard to case and adds no row, "
    // Snacks  " is trimmed, "tea" and "Tea" become one row, and the blank and null names add
    // nothing; that leaves three new rows.
    givenProducts({{"p1", "Malt", QStringLiteral("beverages & drinks")},
                   {"p2", "Chips", QStringLiteral("  Snacks  ")},
                   {"p3", "Pepper", QStringLiteral("Spices")},
                   {"p4", "Green tea", QStringLiteral("tea")},
                   {"p5", "Black tea", QStringLiteral("Tea"), false},
                   {"p6", "Loose", QStringLiteral("   ")},
                   {"p7", "None", std::nullopt}});

    await(repo.ensureDefaultCategories());
    await(repo.ensureDefaultCategories());

    const auto rows = namesAndOrders();
    ASSERT_EQ(rows.size(), 10u);
    // The three new names come after the standard seven, at orders 7, 8 and 9, and carry no code
    // or color.
    EXPECT_THAT(std::vector(rows.begin() + 7, rows.end()),
                ElementsAre(Pair("Snacks", 7), Pair("Spices", 8), Pair("tea", 9)));
    EXPECT_FALSE(category(QStringLiteral("Snacks")).code.has_value());
    EXPECT_FALSE(category(QStringLiteral("Snacks")).colorHex.has_value());
}

TEST_F(CategoryRepositoryTest, SeedingContinuesAfterExistingCategories) {
    await(repo.createCategory(QStringLiteral("Frozen"), std::nullopt, QString()));
    // This name differs from the standard "Bakery & Fresh Foods" only in case, so seeding treats
    // it as present and adds six rows, not seven.
    await(repo.createCategory(QStringLiteral("bakery & fresh foods"), std::nullopt, QString()));

    await(repo.ensureDefaultCategories());

    const auto rows = namesAndOrders();
    // With Frozen at 1 and the bakery row at 2, the last row by display order is the sixth seeded
    // one, "Household & Cleaning".
    ASSERT_EQ(rows.size(), 8u);
    // Two rows were there, so the six missing standard ones get 2 to 7.
    EXPECT_EQ(rows.back(), std::make_pair(QStringLiteral("Household & Cleaning"), qint64{7}));
}

TEST_F(CategoryRepositoryTest, ASeedingFailurePartWayLeavesNoCategoryBehind) {
    // Every id the same: the second standard category clashes with the first on its key.
    class OneIdGenerator final : public IdGenerator {
    public:
        QString next() override { return QStringLiteral("cat-same"); }
    };
    // A second repository on the same database, so the fixture's repo can seed normally
    // afterwards.
    CategoryRepository clashing(store.db(), std::make_unique<OneIdGenerator>(), clock);
    // The first insert succeeds and the second hits the primary key; the empty table after that
    // shows the first insert was undone as well.
    EXPECT_TRUE(failureText([&] {
                    return clashing.ensureDefaultCategories();
                }).contains(QStringLiteral("UNIQUE constraint failed: categories.id")));
    EXPECT_TRUE(allCategories().empty()) << "a standard category stayed after the failure";

    // Seeding again with working ids gives all seven, so the failed attempt left nothing behind
    // that blocks a retry.
    await(repo.ensureDefaultCategories());
    EXPECT_EQ(allCategories().size(), 7u);
}

TEST_F(CategoryRepositoryTest, CountsFollowActiveProductsByTrimmedCaseInsensitiveName) {
    await(repo.ensureDefaultCategories());
    // p1 and p2 match "Dairy & Refrigerated" once trimmed and compared without case, p3 is
    // inactive, and p4 is the only Beverages product but is inactive.
    givenProducts({{"p1", "Milk", QStringLiteral("Dairy & Refrigerated")},
                   {"p2", "Yoghurt", QStringLiteral(" dairy & refrigerated ")},
                   {"p3", "Old cheese", QStringLiteral("Dairy & Refrigerated"), false},
                   {"p4", "Cola", QStringLiteral("Beverages & Drinks"), false}});

    const auto counts = firstCounts();
    // Indexes follow display order: 1 is Beverages with 0 products and 3 is Dairy with 2.
    ASSERT_EQ(counts.size(), 7u);
    EXPECT_EQ(counts[1].category.name, "Beverages & Drinks");
    EXPECT_EQ(counts[1].productCount, 0);
    EXPECT_EQ(counts[3].category.name, "Dairy & Refrigerated");
    EXPECT_EQ(counts[3].productCount, 2);
    // The category carried in the count must equal the stored row in every field.
    EXPECT_EQ(counts[3].category, category(QStringLiteral("Dairy & Refrigerated")));
}

TEST_F(CategoryRepositoryTest, ListsAndUncategorisedCount) {
    store.sync([](Conn& c) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1748779200);
        // Rows are inserted raw with orders 2, 2, 1 and 0, and c4 is then made inactive.
        for (auto [id, name, order] : {std::tuple{"c1", "beta", 2}, std::tuple{"c2", "Alpha", 2},
                                       std::tuple{"c3", "zeta", 1}, std::tuple{"c4", "Hidden", 0}})
            c.insert(CategoriesCompanion::insert(
                {.id = id, .name = name, .displayOrder = order, .createdAt = at, .updatedAt = at}));
        CategoriesCompanion off;
        off.isActive = false;
        c.updateById(off, QStringLiteral("c4"));
    });
    givenProducts({{"p1", "A", std::nullopt},
                   {"p2", "B", QString()},
                   {"p3", "C", QStringLiteral("  ")},
                   {"p4", "D", std::nullopt, false},
                   {"p5", "E", QStringLiteral("zeta")}});

    QStringList names;
    for (const Category& c : await(repo.getCategories())) names << c.name;
    // Inactive Hidden is left out, zeta comes first on order 1, and the tie at order 2 is broken
    // by name, putting Alpha before beta.
    EXPECT_EQ(names, QStringList({"zeta", "Alpha", "beta"}));
    EXPECT_EQ(await(repo.getUncategorizedProductCount()), 2);
}

TEST_F(CategoryRepositoryTest, CreateTrimsNormalisesAndNumbersAfterTheHighest) {
    // The name and code are trimmed, the code upper-cased and the color trimmed; on an empty table
    // the first category gets id cat-0001 and display order 1, with createdAt and updatedAt both
    // the clock's time.
    const Category first = await(repo.createCategory(
        QStringLiteral("  Bev  "), QStringLiteral(" bev "), QStringLiteral(" #0284C7 ")));
    EXPECT_EQ(first, (Category{"cat-0001", "Bev", QStringLiteral("BEV"), QStringLiteral("#0284C7"),
                               1, true, clock->now().toUTC(), clock->now().toUTC()}));

    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("UPDATE categories SET display_order = 9")); });
    // A missing code and a blank one must both be stored as absent, as must the blank color "  ".
    for (const std::optional<QString>& code :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("   "))}) {
        const Category made =
            await(repo.createCategory(QStringLiteral("Cat %1").arg(code ? 2 : 1), code, "  "));
        EXPECT_FALSE(made.code.has_value());
        EXPECT_FALSE(made.colorHex.has_value());
    }
    // Cat 1 gets 9 + 1 = 10, and Cat 2 gets 11 after it.
    EXPECT_EQ(category(QStringLiteral("Cat 1")).displayOrder, 10);
    EXPECT_EQ(category(QStringLiteral("Cat 2")).displayOrder, 11);
    // Names are compared exactly: another letter case is another category.
    EXPECT_EQ(await(repo.createCategory(QStringLiteral("bev"), std::nullopt, QString())).name,
              "bev");
}

TEST_F(CategoryRepositoryTest, CreateRefusalsAreExactAndWriteNothing) {
    await(repo.createCategory(QStringLiteral("Bev"), std::nullopt, QString()));
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {" B ", "Invalid argument(s): Category name must be at least 2 characters."},
        {"", "Invalid argument(s): Category name must be at least 2 characters."},
        {" Bev ", "Invalid argument(s): A category named \"Bev\" already exists."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureText([&] { return repo.createCategory(c.name, std::nullopt, {}); }),
                  c.expected)
            << c.name.toStdString();
    }
    // Only the first "Bev" exists, so none of the refused calls wrote anything.
    EXPECT_EQ(allCategories().size(), 1u);
}

TEST_F(CategoryRepositoryTest, RenameCarriesExactlyNamedProductsAlong) {
    const Category snacks =
        await(repo.createCategory(QStringLiteral("Snacks"), QStringLiteral("snk"), "#D97706"));
    givenProducts({{"p1", "Chips", QStringLiteral("Snacks")},
                   {"p2", "Crisps", QStringLiteral("Snacks"), false},
                   {"p3", "Nuts", QStringLiteral(" snacks ")}});
    // Moving the clock a minute lets the checks tell the rename's updatedAt apart from the
    // creation time.
    clock->advanceMs(60'000);

    // The new name " snacks " trims to "snacks", the code " x " becomes "X" and the empty color
    // clears the stored one.
    await(repo.updateCategory(snacks.id, QStringLiteral(" snacks "), QStringLiteral(" x "),
                              QString()));

    const Category renamed = category(QStringLiteral("snacks"));
    EXPECT_EQ(renamed.code, QStringLiteral("X"));
    EXPECT_FALSE(renamed.colorHex.has_value());
    EXPECT_EQ(renamed.displayOrder, snacks.displayOrder);
    EXPECT_EQ(renamed.createdAt.toSecsSinceEpoch(), snacks.createdAt.toSecsSinceEpoch());
    EXPECT_EQ(renamed.updatedAt.toSecsSinceEpoch(), clock->now().toSecsSinceEpoch());
    // Products stored as exactly "Snacks", active or not, follow the rename; p3's " snacks " is
    // not an exact match and keeps its text.
    EXPECT_EQ(categoryOf("p1"), "snacks");
    EXPECT_EQ(categoryOf("p2"), "snacks");
    EXPECT_EQ(categoryOf("p3"), " snacks ");
    const Product moved = store.sync([](Conn& c) { return c.getById<Product>("p1"); });
    // A moved product's updatedAt is set to the rename time as well.
    EXPECT_EQ(moved.updatedAt.toSecsSinceEpoch(), clock->now().toSecsSinceEpoch());
    // The rename adds no rows to sync_outbox.
    EXPECT_EQ(countRows(store, "sync_outbox"), 0);
}

TEST_F(CategoryRepositoryTest, UpdateRefusalsAreExactAndChangeNothing) {
    const Category chips = await(repo.createCategory(QStringLiteral("Chips"), std::nullopt, {}));
    await(repo.createCategory(QStringLiteral("Snacks"), std::nullopt, {}));
    givenProducts({{"p1", "Plantain chips", QStringLiteral("Chips")}});
    const std::vector<Category> before = allCategories();
    // The clock moves so that any stray updatedAt write would make the rows differ from before.
    clock->advanceMs(60'000);

    EXPECT_EQ(failureText(
                  [&] { return repo.updateCategory(chips.id, QStringLiteral("Snacks"), {}, {}); }),
              "Invalid argument(s): Another category named \"Snacks\" already exists.");
    EXPECT_EQ(failureText([&] { return repo.updateCategory(chips.id, " S ", {}, {}); }),
              "Invalid argument(s): Category name must be at least 2 characters.");
    EXPECT_EQ(failureText([&] { return repo.updateCategory("nope", "Crisps", {}, {}); }),
              "Invalid argument(s): Category not found.");

    // After three refused updates the categories are field-for-field as they were, and the product
    // still names "Chips".
    EXPECT_EQ(allCategories(), before);
    EXPECT_EQ(categoryOf("p1"), "Chips");
}

TEST_F(CategoryRepositoryTest, DeleteIsRefusedOnlyForActiveExactlyNamedProducts) {
    await(repo.ensureDefaultCategories());
    const Category dairy = category(QStringLiteral("Dairy & Refrigerated"));
    givenProducts({{"p1", "Milk", QStringLiteral("Dairy & Refrigerated")},
                   {"p2", "Cream", QStringLiteral("Dairy & Refrigerated")},
                   {"p3", "Cheese", QStringLiteral("Dairy & Refrigerated"), false},
                   {"p4", "Yoghurt", QStringLiteral(" dairy & refrigerated ")}});

    // Only p1 and p2 count: p3 is inactive and p4's spelling is not an exact match.
    EXPECT_EQ(failureText([&] { return repo.deleteCategory(dairy.id); }),
              "Bad state: Cannot delete \"Dairy & Refrigerated\" because 2 product(s) are "
              "assigned to it. Please reassign or delete the products first, or deactivate the "
              "category.");

    store.sync([](Conn& c) {
        ProductsCompanion elsewhere;
        elsewhere.categoryName = std::optional<QString>();
        // Clearing the two active products' category lets the delete go through.
        c.update(elsewhere, QStringLiteral("\"id\" IN ('p1', 'p2')"));
    });
    await(repo.deleteCategory(dairy.id));
    // Deleting an id that does not exist completes without an error.
    await(repo.deleteCategory(QStringLiteral("no-such-id")));

    EXPECT_EQ(allCategories().size(), 6u);
    // The inactive product keeps the deleted category's name.
    EXPECT_EQ(categoryOf("p3"), "Dairy & Refrigerated");
}

TEST_F(CategoryRepositoryTest, RefusingGuardStopsWritesBeforeAnyReadButNotReads) {
    await(repo.ensureDefaultCategories());
    const Category bev = category(QStringLiteral("Beverages & Drinks"));
    givenProducts({{"p1", "Cola", QStringLiteral("Beverages & Drinks")}});
    // Every later call sees a guard that refuses, so writes end with the access message.
    repo.accessGuard = [] { return refusingGuard(); };
    const QString refused = QStringLiteral("Bad state: Access denied: Product catalogue");

    // Inputs that would fail validation or a read show the guard ran first.
    EXPECT_EQ(failureText([&] { return repo.createCategory(" x ", std::nullopt, {}); }), refused);
    EXPECT_EQ(failureText([&] { return repo.createCategory("Frozen", std::nullopt, {}); }),
              refused);
    EXPECT_EQ(failureText([&] { return repo.updateCategory("nope", "Drinks", {}, {}); }), refused);
    EXPECT_EQ(failureText([&] { return repo.updateCategory(bev.id, "Drinks", {}, {}); }), refused);
    EXPECT_EQ(failureText([&] { return repo.deleteCategory(bev.id); }), refused);

    // The table and the product are unchanged, and a read through the guarded repository still
    // returns all seven.
    EXPECT_EQ(allCategories().size(), 7u);
    EXPECT_EQ(categoryOf("p1"), "Beverages & Drinks");
    EXPECT_EQ(await(repo.getCategories()).size(), 7u);
}

}  // namespace
