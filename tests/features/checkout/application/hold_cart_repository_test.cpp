/*
 * Tests the repository that parks a cart as a held order with its lines, lists held orders newest
 * first, and hands one back or discards it. Each test seeds two products and parks the same
 * two-line cart through park(). The checks cover stored amounts, ids from a sequence generator and
 * tags, and that a refused access guard or an empty cart leaves both tables unchanged. A fake
 * clock fixes the parking time, so tags and list order can be asserted.
 */
#include "features/checkout/application/hold_cart_repository.h"

#include "support/fail_on_error.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

// 2025-06-01 12:00:00.042 UTC.
const QDateTime kParkedAt = QDateTime::fromMSecsSinceEpoch(1748779200042, QTimeZone::utc());
// Creation time of the seeded products; it only needs to be fixed.
const QDateTime kHeldCartSeeded = QDateTime::fromSecsSinceEpoch(1748000000);

class HoldCartRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.sync([](Conn& c) {
            for (const auto& [id, name] : {std::pair{"milk", "Peak Milk"}, {"bread", "Bread"}}) {
                c.insert(ProductsCompanion::insert({.id = id,
                                                    .name = name,
                                                    .costPriceKobo = 100,
                                                    .sellingPriceKobo = 100,
                                                    .createdAt = kHeldCartSeeded,
                                                    .updatedAt = kHeldCartSeeded}));
            }
        });
    }

    static CatalogProduct product(const QString& id, const QString& name, qint64 priceKobo) {
        CatalogProduct p;
        p.id = id;
        p.name = name;
        p.sellingPriceKobo = priceKobo;
        p.isTaxable = false;  // ignored: parked carts tax everything at 7.5 %
        return p;
    }

    // Gross 2 × 1075 + 500 = 2650 kobo, the figure every amount below is derived from.
    std::vector<HeldLineDraft> cart() const {
        return {{product("milk", "Peak Milk", 1075), 2}, {product("bread", "Bread", 500), 1}};
    }

    QString park(const QString& tag, bool taxInclusive = true) {
        return await(repo.holdCart(QStringLiteral("Ada Obi"), tag, cart(), taxInclusive));
    }

    // The table name goes inside double quotes in the SQL, so it is read as an identifier.
    qint64 count(const char* table) {
        return store.sync([table](Conn& c) {
            return c.queryInteger(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        });
    }

    // Members are built in declaration order, so store and clock must stay above repo, whose
    // initializer uses both.
    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kParkedAt);
    HoldCartRepository repo{store.db(),
                            std::make_unique<SequenceIdGenerator>(QStringLiteral("id-")), clock};
};

TEST_F(HoldCartRepositoryTest, ParkStoresTheOrderAndItsLinesWithTheFixedVat) {
    const QString id = park(QStringLiteral("  Table 4 "));
    // The order takes the generator's first id; its lines take the next two, in cart order.
    EXPECT_EQ(id, "id-0001");

    const std::optional<HeldOrderWithLines> held = await(repo.getHeldOrder(id));
    ASSERT_TRUE(held);
    // Inclusive: 2650 / 1.075 = 2465.12 gives a subtotal of 2465 and VAT of 185. The tag is
    // trimmed, and heldAt equals the whole second, since the clock's 42 ms do not come back.
    EXPECT_EQ(held->order, (HeldOrder{.id = "id-0001",
                                      .customerTag = "Table 4",
                                      .cashierName = "Ada Obi",
                                      .subtotalKobo = 2465,
                                      .vatKobo = 185,
                                      .totalKobo = 2650,
                                      .taxInclusive = true,
                                      .heldAt = QDateTime::fromSecsSinceEpoch(1748779200)}));
    // Each line is taxed on its own. 2150 / 1.075 = 2000 leaves 150, and 500 / 1.075 = 465.12
    // gives 465 and leaves 35, which together make the order's 185.
    EXPECT_EQ(held->lines, std::vector<HeldOrderLine>(
                               {{"id-0002", "id-0001", "milk", "Peak Milk", 2, 1075, 2150, 150},
                                {"id-0003", "id-0001", "bread", "Bread", 1, 500, 500, 35}}));

    // Exclusive prices: the lines keep the gross, the VAT comes on top of the order.
    const QString exclusive = park(QStringLiteral("x"), false);
    const HeldOrderWithLines other = *await(repo.getHeldOrder(exclusive));
    EXPECT_EQ(other.order.subtotalKobo, 2650);
    // 2650 × 0.075 = 198.75 rounds to 199 and is added on top, for a total of 2849.
    EXPECT_EQ(other.order.vatKobo, 199);
    EXPECT_EQ(other.order.totalKobo, 2849);
    EXPECT_FALSE(other.order.taxInclusive);
    EXPECT_EQ(other.lines.at(0).lineTotalKobo, 2150);
    // 2150 × 0.075 = 161.25 gives 161, and 500 × 0.075 = 37.5 rounds up to 38, again summing to
    // the order's 199.
    EXPECT_EQ(other.lines.at(0).vatKobo, 161);
    EXPECT_EQ(other.lines.at(1).vatKobo, 38);
    expectNoDanglingReferences(store.db());
}

TEST_F(HoldCartRepositoryTest, BlankTagBecomesTheOrderNumberOfTheParkingMillisecond) {
    // A tag of spaces counts as blank, and its number comes from the 42 ms of the parking time; no
    // cashier name is stored when none is given.
    const QString id = await(repo.holdCart(std::nullopt, QStringLiteral("   "), cart(), true));
    const HeldOrder order = await(repo.getHeldOrder(id))->order;
    EXPECT_EQ(order.customerTag, "Order #42");
    EXPECT_EQ(order.cashierName, std::nullopt);
}

TEST_F(HoldCartRepositoryTest, EmptyCartOrRefusedAccessWritesNothing) {
    try {
        // The empty cart is refused with an ArgumentError before anything is written.
        await(repo.holdCart(std::nullopt, QStringLiteral("t"), {}, true));
        FAIL() << "an empty cart was parked";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(), "Cannot hold an empty cart.");
    }
    repo.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral("Access denied: Complete sales"));
    };
    // With the guard refusing, parking throws the guard's StateError and neither table gains a
    // row.
    EXPECT_THROW(park(QStringLiteral("t")), StateError);
    EXPECT_EQ(count("held_orders"), 0);
    EXPECT_EQ(count("held_order_lines"), 0);
}

TEST_F(HoldCartRepositoryTest, ListResumeTwiceAndDiscardLeaveNoLinesBehind) {
    QObject context;
    std::vector<std::vector<HeldOrder>> lists;
    // The watch delivers a first, empty list before anything is parked, so the pump waits for
    // exactly one emission.
    const Subscription sub = repo.watchHeldOrders().listen(
        &context, [&](const std::vector<HeldOrder>& v) { lists.push_back(v); }, failOnError());
    pumpUntil([&] { return lists.size() == 1; });
    EXPECT_TRUE(lists.back().empty());

    const QString first = park(QStringLiteral("first"));
    // Moving the clock a minute gives the second order a later heldAt, which puts it first in the
    // list.
    clock->advanceMs(60'000);
    const QString second = park(QStringLiteral("second"));
    pumpUntil([&] { return !lists.back().empty() && lists.back().size() == 2; });
    EXPECT_EQ(lists.back().at(0).id, second);  // newest first
    EXPECT_EQ(lists.back().at(1).id, first);

    const HeldOrderWithLines resumed = await(repo.resumeOrder(first));
    EXPECT_EQ(resumed.order.customerTag, "first");
    ASSERT_EQ(resumed.lines.size(), 2u);
    EXPECT_EQ(resumed.lines[0].productId, "milk");
    EXPECT_EQ(resumed.lines[0].quantity, 2);
    // Resuming removes the order, so it can no longer be read, and a second resume fails with the
    // order's id in the message.
    EXPECT_EQ(await(repo.getHeldOrder(first)), std::nullopt);
    try {
        await(repo.resumeOrder(first));
        FAIL() << "a resumed cart was handed back twice";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Held order %1 not found.").arg(first));
    }

    await(repo.deleteHeldOrder(second));
    // Deleting an id that does not exist completes without an error.
    await(repo.deleteHeldOrder(QStringLiteral("no-such-order")));
    pumpUntil([&] { return lists.back().empty(); });
    EXPECT_EQ(count("held_orders"), 0);
    EXPECT_EQ(count("held_order_lines"), 0);
    expectNoDanglingReferences(store.db());
}

TEST_F(HoldCartRepositoryTest, RefusedAccessKeepsTheParkedCart) {
    const QString id = park(QStringLiteral("t"));
    repo.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral("Access denied: Complete sales"));
    };
    // The guard runs before anything is removed: both calls throw, and the order and its two lines
    // remain.
    EXPECT_THROW(await(repo.resumeOrder(id)), StateError);
    EXPECT_THROW(await(repo.deleteHeldOrder(id)), StateError);
    EXPECT_EQ(count("held_orders"), 1);
    EXPECT_EQ(count("held_order_lines"), 2);
}

}  // namespace
