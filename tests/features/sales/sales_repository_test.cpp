/*
 * Tests SalesRepository against a fresh TestStore per test: rows are written straight into the
 * tables through store.sync, then read back through latestSale, receiptFor and watchSales. The
 * async results are awaited, or listened to while the event loop is pumped until the expected
 * number of emissions has arrived. Because each test builds its own store, ids such as "s1" and
 * "R-1" are reused freely between tests.
 */
#include "features/sales/application/sales_repository.h"
#include "support/fail_on_error.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Writes a bare sale with fixed 100-kobo cash amounts. Only the id, receipt number, completion
// time and optional shift vary, and those are the fields the ordering and filtering checks depend
// on.
void insertSale(Conn& c, const QString& id, const QString& receipt, const QDateTime& at,
                const std::optional<QString>& shift) {
    c.insert(SalesCompanion::insert({.id = id,
                                     .receiptNumber = receipt,
                                     .shiftId = shift,
                                     .subtotalKobo = 100,
                                     .vatKobo = 0,
                                     .totalKobo = 100,
                                     .paymentMethod = QStringLiteral("cash"),
                                     .completedAt = at}));
}

const QDateTime kNoon(QDate(2026, 6, 1), QTime(12, 0, 0));

}  // namespace

TEST(SalesRepositoryTest, LatestSaleOrdersBySecondThenReceiptNumberAndFiltersByShift) {
    TestStore store;
    SalesRepository repo(store.db());
    // On an empty store latestSale gives an empty optional rather than throwing. A nullopt
    // argument means no shift filter.
    EXPECT_FALSE(await(repo.latestSale(std::nullopt)).has_value());
    store.sync([](Conn& c) {
        insertSale(c, "s1", "R-1780315200100", kNoon, QStringLiteral("shift-a"));
        // Same second, later milliseconds: the receipt number decides.
        insertSale(c, "s2", "R-1780315200900", kNoon.addMSecs(900), QStringLiteral("shift-a"));
        // s0 is both earlier and the only sale on shift-b, so the shift-b query can return it only
        // if the filter is applied.
        insertSale(c, "s0", "R-1780315100000", kNoon.addSecs(-100), QStringLiteral("shift-b"));
    });
    EXPECT_EQ(await(repo.latestSale(std::nullopt))->id, "s2");
    EXPECT_EQ(await(repo.latestSale(QStringLiteral("shift-b")))->id, "s0");
    // A shift id with no sales yields empty, not the latest sale of another shift.
    EXPECT_FALSE(await(repo.latestSale(QStringLiteral("shift-empty"))).has_value());

    // The completion second ranks first; the receipt number only breaks its ties.
    store.sync([](Conn& c) {
        // s3 has the lowest receipt string of all but completes a minute later. Expecting it to
        // win shows that the completion second is compared before the receipt number.
        insertSale(c, "s3", "R-1780315000000", kNoon.addSecs(60), QStringLiteral("shift-a"));
    });
    EXPECT_EQ(await(repo.latestSale(std::nullopt))->id, "s3");
    EXPECT_EQ(await(repo.latestSale(QStringLiteral("shift-a")))->id, "s3");
}

TEST(SalesRepositoryTest, ReceiptKeepsWriteOrderAndAllowsNoPayments) {
    TestStore store;
    SalesRepository repo(store.db());
    // The three lines are inserted in a non-alphabetical order, so a receipt sorted by name would
    // put "Agege bread" first instead of "Zobo".
    store.sync([](Conn& c) {
        insertSale(c, "s1", "R-1", kNoon, std::nullopt);
        for (const char* name : {"Zobo", "Agege bread", "Milo"}) {
            c.insert(SaleLinesCompanion::insert({.id = QStringLiteral("l-") + name,
                                                 .saleId = "s1",
                                                 .productId = "p",
                                                 .productName = name,
                                                 .quantity = 1,
                                                 .unitPriceKobo = 10,
                                                 .lineTotalKobo = 10,
                                                 .vatKobo = 0}));
        }
        insertSale(c, "s2", "R-2", kNoon, std::nullopt);
        // p2 is written before p1, so an order by id would put cash first. Expecting card first
        // shows that payments keep their write order.
        c.insert(SalePaymentsCompanion::insert(
            {.id = "p2", .saleId = "s2", .paymentMethod = "card", .amountKobo = 60}));
        c.insert(SalePaymentsCompanion::insert(
            {.id = "p1", .saleId = "s2", .paymentMethod = "cash", .amountKobo = 40}));
    });
    const Receipt first = await(repo.receiptFor(QStringLiteral("s1")));
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[0].productName, "Zobo");
    EXPECT_EQ(first.lines[2].productName, "Milo");
    EXPECT_TRUE(first.payments.empty());
    const Receipt second = await(repo.receiptFor(QStringLiteral("s2")));
    ASSERT_EQ(second.payments.size(), 2u);
    EXPECT_EQ(second.payments[0].paymentMethod, "card");
    // An unknown sale id is an error (StateError), unlike latestSale's empty result.
    EXPECT_THROW(await(repo.receiptFor(QStringLiteral("missing"))), StateError);
}

TEST(SalesRepositoryTest, WatchSalesEmitsEmptyThenTheNewSale) {
    TestStore store;
    SalesRepository repo(store.db());
    QObject context;
    std::vector<std::vector<Sale>> seen;
    auto sub = repo.watchSales().listen(
        &context, [&](const auto& s) { seen.push_back(s); }, failOnError());
    // Waits for the initial emission before inserting, so seen[0] is the snapshot of the empty
    // table.
    pumpUntil([&] { return seen.size() == 1; });
    store.sync([](Conn& c) { insertSale(c, "s1", "R-1", kNoon, std::nullopt); });
    pumpUntil([&] { return seen.size() == 2; });
    EXPECT_TRUE(seen[0].empty());
    ASSERT_EQ(seen[1].size(), 1u);
    EXPECT_EQ(seen[1][0].id, "s1");

    // Both inserts share one sync call, and the test expects the very next emission to already
    // hold all three sales, newest completion first.
    store.sync([](Conn& c) {
        insertSale(c, "s0", "R-0", kNoon.addSecs(-60), std::nullopt);
        insertSale(c, "s2", "R-2", kNoon.addSecs(60), std::nullopt);
    });
    pumpUntil([&] { return seen.size() == 3; });
    std::vector<QString> newestFirst;
    for (const Sale& sale : seen[2]) newestFirst.push_back(sale.id);
    EXPECT_EQ(newestFirst, (std::vector<QString>{"s2", "s1", "s0"}));
}
