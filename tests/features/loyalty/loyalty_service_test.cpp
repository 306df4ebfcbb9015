/*
 * Tests LoyaltyService's recording of sale points and its ledger stream against a real TestStore.
 * Each test writes customers and sales as rows, runs the service with a FakeClock at kNow, then
 * reads back the ledger rows in write order and the customer row. The fixture's destructor runs
 * expectNoDanglingReferences on the database after every test.
 */
#include "features/loyalty/application/loyalty_service.h"

#include "core/domain/errors.h"
#include "support/sequence_id_generator.h"
#include "support/stream_recorder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Creation and update time of every seeded customer and sale; kept apart from kNow so a test can
// tell the updatedAt the service rewrites from the createdAt it leaves alone.
const QDateTime kSeeded = QDateTime::fromSecsSinceEpoch(1748000000);
// 2026-03-02 09:30:15.250 UTC; stored as whole seconds.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1772443815250, Qt::UTC);

// Loyalty figures for a seeded customer: balance, lifetime points earned and stored tier; cases
// that omit the tier start as BRONZE.
struct Seed {
    qint64 points = 0;
    qint64 lifetime = 0;
    QString tier = QStringLiteral("BRONZE");
};

class LoyaltyServiceTest : public ::testing::Test {
protected:
    ~LoyaltyServiceTest() override { expectNoDanglingReferences(store.db()); }

    void addCustomer(const QString& id, const Seed& seed) {
        store.sync([=](Conn& c) {
            c.insert(CustomersCompanion::insert({.id = id,
                                                 .fullName = "Chidi Okafor",
                                                 .loyaltyPoints = seed.points,
                                                 .loyaltyTier = seed.tier,
                                                 .totalPointsEarned = seed.lifetime,
                                                 .createdAt = kSeeded,
                                                 .updatedAt = kSeeded}));
        });
    }
    void addSale(const QString& id) {
        store.sync([=](Conn& c) {
            c.insert(SalesCompanion::insert({.id = id,
                                             .receiptNumber = "R-" + id,
                                             .subtotalKobo = 1000,
                                             .vatKobo = 0,
                                             .totalKobo = 1000,
                                             .paymentMethod = "cash",
                                             .completedAt = kSeeded}));
        });
    }
    Customer customer(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Customer>(id); });
    }
    // "reason delta→balance" per ledger row, in the order written.
    QStringList ledger() {
        QStringList out;
        // ORDER BY rowid gives insertion order, so a redemption and an earning written by one call
        // keep their write order.
        for (const auto& row : store.sync([](Conn& c) {
                 return c.select<LoyaltyPointsLedgerData>(QStringLiteral("ORDER BY rowid"));
             })) {
            // Every row is expected at kNow cut to whole seconds, for customer "cust" and sale
            // "sale-1", so ledger() fits only tests that record for that pair.
            EXPECT_EQ(row.occurredAt, QDateTime::fromSecsSinceEpoch(kNow.toSecsSinceEpoch()));
            EXPECT_EQ(row.customerId, "cust");
            EXPECT_EQ(row.saleId, "sale-1");
            out << QStringLiteral("%1 %2→%3")
                       .arg(row.reason)
                       .arg(row.pointsDelta)
                       .arg(row.balanceAfter);
        }
        return out;
    }

    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kNow);
    // The service shares the fixture's clock and numbers its ids with the "pts-" prefix.
    LoyaltyService service{store.db(), std::make_unique<SequenceIdGenerator>("pts-"), clock};
};

TEST_F(LoyaltyServiceTest, RecordsRedemptionThenEarningAndMovesTheTierByLifetimePoints) {
    struct Case {
        const char* name;
        Seed seed;
        qint64 earned;
        qint64 redeemed;
        QStringList ledger;
        qint64 points;
        qint64 lifetime;
        const char* tier;
    };
    // Tiers follow lifetime points only: 490 + 12 = 502 is SILVER, 1990 + 10 = 2000 is GOLD, 4999
    // stays GOLD and 4990 + 10 = 5000 is PLATINUM. The redemption is written before the earning,
    // 50 − 40 = 10 then 10 + 5 = 15, and lifetime counts only the earning, 50 + 5 = 55, which
    // stays BRONZE.
    const Case cases[] = {
        {"earning into silver", {100, 490}, 12, 0, {"SALE_EARNED 12→112"}, 112, 502, "SILVER"},
        {"redeeming and earning",
         {50, 50},
         5,
         40,
         {"REDEEMED_AT_CHECKOUT -40→10", "SALE_EARNED 5→15"},
         15,
         55,
         "BRONZE"},
        {"gold from 2,000", {0, 1990}, 10, 0, {"SALE_EARNED 10→10"}, 10, 2000, "GOLD"},
        {"still gold at 4,999", {0, 4999}, 0, 0, {}, 0, 4999, "GOLD"},
        {"platinum from 5,000", {7, 4990}, 10, 0, {"SALE_EARNED 10→17"}, 17, 5000, "PLATINUM"},
        // Nothing moved, yet the stale tier is rewritten from the lifetime points.
        {"nothing moved", {30, 2500, "BRONZE"}, 0, 0, {}, 30, 2500, "GOLD"},
    };
    addSale("sale-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty ledger and no customers but keeps sale-1; ledger rows are
        // deleted before the customers they name.
        store.sync([](Conn& conn) {
            conn.execute(QStringLiteral("DELETE FROM loyalty_points_ledger"));
            conn.execute(QStringLiteral("DELETE FROM customers"));
        });
        addCustomer("cust", c.seed);

        await(service.recordSalePoints("cust", c.earned, c.redeemed, "sale-1"));

        EXPECT_EQ(ledger(), c.ledger);
        const Customer after = customer("cust");
        EXPECT_EQ(after.loyaltyPoints, c.points);
        EXPECT_EQ(after.totalPointsEarned, c.lifetime);
        EXPECT_EQ(after.loyaltyTier, c.tier);
        EXPECT_EQ(after.updatedAt.toSecsSinceEpoch(), kNow.toSecsSinceEpoch());
        EXPECT_EQ(after.createdAt, kSeeded);
    }
}

// Asking 60 against a balance of 50 throws StateError, and the 8 points earned in the same call
// are not written either: the ledger stays empty and the customer row equals the one read before.
TEST_F(LoyaltyServiceTest, RedeemingMoreThanTheBalanceFailsAndWritesNothing) {
    addSale("sale-1");
    addCustomer("cust", {50, 600, "SILVER"});
    const Customer before = customer("cust");
    try {
        await(service.recordSalePoints("cust", 8, 60, "sale-1"));
        FAIL() << "the redemption was accepted";
    } catch (const StateError& e) {
        EXPECT_EQ(e.displayText(),
                  "Bad state: Cannot redeem 60 points: customer has only 50 points.");
    }
    EXPECT_TRUE(ledger().isEmpty());
    EXPECT_EQ(customer("cust"), before);
}

// An unknown customer id completes without throwing and leaves both the ledger and the customers
// table empty.
TEST_F(LoyaltyServiceTest, MissingCustomerWritesNothingAndIsNoFailure) {
    addSale("sale-1");
    await(service.recordSalePoints("nobody", 10, 0, "sale-1"));
    EXPECT_TRUE(ledger().isEmpty());
    EXPECT_EQ(store.sync([](Conn& c) { return c.select<Customer>().size(); }), 0u);
}

// The stream holds only the rows of "cust", newest first. Advancing a minute makes the second
// call's rows newer; 120 − 50 = 70, then 70 + 3 = 73, and that call's two rows come out earning
// before redemption, the reverse of their write order.
TEST_F(LoyaltyServiceTest, LedgerListsOneCustomersRowsNewestFirstAndFollowsChanges) {
    addSale("sale-1");
    addSale("sale-2");
    addCustomer("cust", {100, 100});
    addCustomer("other", {100, 100});
    await(service.recordSalePoints("cust", 20, 0, "sale-1"));
    await(service.recordSalePoints("other", 5, 0, "sale-1"));

    StreamRecorder<std::vector<LoyaltyPointsLedgerData>> recorder(
        service.watchCustomerLedger("cust"));
    // waitFor(1) waits for the first emission, which must already hold the one earlier row of
    // "cust" and none of "other".
    ASSERT_EQ(recorder.waitFor(1).size(), 1u);

    clock->advanceMs(60'000);
    await(service.recordSalePoints("cust", 3, 50, "sale-2"));
    const auto& rows = recorder.waitFor(2);
    QStringList seen;
    for (const auto& row : rows)
        seen << QStringLiteral("%1 %2 %3")
                    .arg(row.saleId.value_or(""))
                    .arg(row.reason)
                    .arg(row.balanceAfter);
    EXPECT_EQ(seen, QStringList({"sale-2 SALE_EARNED 73", "sale-2 REDEEMED_AT_CHECKOUT 70",
                                 "sale-1 SALE_EARNED 120"}));
}

}  // namespace
