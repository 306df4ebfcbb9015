/*
 * Tests the settings store on a test database with a fixed clock. The first load writes one
 * default row and returns it unchanged afterwards. Each save replaces that single row with trimmed
 * text and the clock's current time.
 */
#include "core/database/store_settings_store.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

class StoreSettingsStoreTest : public ::testing::Test {
protected:
    TestStore store;
    // A fixed clock lets updatedAt be compared exactly, and advancing it shows whether a later
    // call rewrote the row.
    FakeClock clock{QDateTime(QDate(2026, 5, 3), QTime(7, 45, 12), QTimeZone::utc())};
    StoreSettingsStore settings{store.db(), clock};

    // Reads the table directly rather than through the store, so the tests can count how many rows
    // really exist.
    std::vector<StoreSetting> rows() {
        return store.sync([](Conn& c) { return c.select<StoreSetting>(); });
    }
};

}  // namespace

TEST_F(StoreSettingsStoreTest, FirstLoadCreatesTheDefaultRowOnce) {
    const StoreSetting loaded = await(settings.loadOrCreate());
    StoreSetting expected;
    expected.id = "primary";
    expected.storeName = "QUILLO Store";
    expected.tin = std::nullopt;
    expected.receiptFooter = "Thank you for your patronage.";
    expected.taxInclusiveByDefault = true;
    expected.updatedAt = clock.now();
    EXPECT_EQ(loaded, expected);

    // An hour later the load still returns the old updatedAt and there is still one row, so a
    // second load neither rewrites nor adds a row.
    clock.advanceMs(3'600'000);
    EXPECT_EQ(await(settings.loadOrCreate()), expected);
    EXPECT_EQ(rows(), std::vector<StoreSetting>{expected});
    EXPECT_EQ(await(settings.firstRow()), std::optional<StoreSetting>(expected));
}

TEST_F(StoreSettingsStoreTest, SavingReplacesTheOneRowAndStoresAnEmptyTinAsNull) {
    EXPECT_EQ(await(settings.firstRow()), std::nullopt);
    // Spaces around each text field are trimmed; a TIN of only spaces trims to empty and is stored
    // as null, just as an absent TIN is.
    await(settings.save(
        {"  Mama Put Stores ", QStringLiteral(" 12345678-0001 "), " Come again! ", false}));
    clock.advanceMs(5'000);
    await(settings.save({"Mama Put Superstore", QStringLiteral("   "), "Thanks.", true}));

    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, "primary");
    EXPECT_EQ(all[0].storeName, "Mama Put Superstore");
    EXPECT_EQ(all[0].tin, std::nullopt);
    EXPECT_EQ(all[0].receiptFooter, "Thanks.");
    EXPECT_TRUE(all[0].taxInclusiveByDefault);
    EXPECT_EQ(all[0].updatedAt, clock.now());

    await(settings.save({"Mama Put Superstore", std::nullopt, "Thanks.", false}));
    EXPECT_EQ(rows()[0].tin, std::nullopt);
    await(settings.save({" A1 ", QStringLiteral(" TIN-9 "), " Bye ", false}));
    EXPECT_EQ(rows()[0].storeName, "A1");
    EXPECT_EQ(rows()[0].tin, std::optional<QString>("TIN-9"));
    EXPECT_EQ(rows()[0].receiptFooter, "Bye");
    // Trimming applies on every save, not only the first, and the single id "primary" stays fixed
    // across all four saves.
    expectNoDanglingReferences(store.db());
}
