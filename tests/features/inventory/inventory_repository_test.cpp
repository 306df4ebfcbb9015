/*
 * Tests InventoryRepository's manual stock adjustments against a test store. The tests cover the
 * order in which a command is checked, the rule that stock may reach zero but not end below it,
 * the shape of the movement stored, a refusing access guard during backup maintenance, and live
 * streams that must show a new adjustment. Stock on hand is the sum of movement deltas:
 * productWithStock seeds it with one IN movement, and adjust returns the failure text, which is
 * empty on success. The fake clock starts at 09:30:15 UTC, so stored times can be checked exactly.
 */
#include "features/inventory/application/inventory_repository.h"

#include "core/backup/backup_maintenance.h"
#include "core/database/collect_stream.h"
#include "features/catalog/catalog_test_support.h"
#include "features/inventory/domain/low_stock.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Runs requireNormalAccess before the coroutine first returns. While maintenance is active, the
// test expects the locked message.
QCoro::Task<> maintenanceGuard(const BackupMaintenance* maintenance) {
    maintenance->requireNormalAccess();
    co_return;
}

class InventoryRepositoryTest : public ::testing::Test {
protected:
    TestStore store;
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15), Qt::UTC));
    // Adjustment ids come from an "adj-" sequence, first "adj-0001".
    InventoryRepository repo{store.db(), std::make_unique<SequenceIdGenerator>("adj-"), clock};

    // A product whose movements so far add up to `stock`.
    void productWithStock(const QString& id, qint64 stock) {
        const QDateTime at = clock->now();
        store.sync([id, stock, at](Conn& c) {
            insertProduct(c, {.id = id, .name = id, .categoryName = std::nullopt});
            if (stock == 0) return;
            c.insert(StockMovementsCompanion::insert({.id = "seed-" + id,
                                                      .productId = id,
                                                      .movementType = "IN",
                                                      .quantityDelta = stock,
                                                      .referenceType = "OPENING_STOCK",
                                                      .referenceId = id,
                                                      .occurredAt = at}));
        });
    }
    qint64 stockOf(const QString& id) {
        return store.sync([id](Conn& c) { return StockQueries::stockOnHand(c, id); });
    }
    // Initialises the command in order: product id, delta, reason.
    QString adjust(const QString& productId, qint64 delta,
                   const QString& reason = QStringLiteral("Recount")) {
        return failureText([&] { return repo.adjustStock({productId, delta, reason}); });
    }
    // Only ADJUSTMENT movements are returned, in insertion order, so seed movements are excluded.
    std::vector<StockMovement> adjustments() {
        return store.sync([](Conn& c) {
            return c.select<StockMovement>(
                QStringLiteral("WHERE \"movement_type\" = 'ADJUSTMENT' ORDER BY rowid"));
        });
    }
};

}  // namespace

// The check is on the stock that would result, not on the sign of the delta. 3 − 3 = 0 is allowed
// but 3 − 4 = −1 is not. From −5, adding 3 still ends at −2 and is refused, while adding 5 ends at
// 0 and is allowed.
TEST_F(InventoryRepositoryTest, StockMayReachZeroButNeverEndBelowIt) {
    const QString belowZero = "Bad state: Adjustment would reduce stock below zero.";
    struct Case {
        qint64 stock;
        qint64 delta;
        QString failure;
        qint64 after;
    };
    const Case cases[] = {
        {3, -3, "", 0},
        {3, -4, belowZero, 3},
        // Already short: an addition that leaves it short is refused, one that clears it is not.
        {-5, 3, belowZero, -5},
        {-5, 5, "", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("p-%1").arg(++n);
        productWithStock(id, c.stock);
        EXPECT_EQ(adjust(id, c.delta), c.failure) << c.stock << " " << c.delta;
        EXPECT_EQ(stockOf(id), c.after) << c.stock << " " << c.delta;
    }
    EXPECT_EQ(adjustments().size(), 2u);  // the refused ones wrote nothing
    expectNoDanglingReferences(store.db());
}

// The reason is stored trimmed. occurredAt comes from the clock, so the 60-second advance moves
// the second row from 09:30:15 to 09:31:15. Stock ends at 10 − 2 + 5 = 13.
TEST_F(InventoryRepositoryTest, AdjustmentIsAMovementThatReferencesItself) {
    productWithStock("p-rice", 10);
    EXPECT_EQ(adjust("p-rice", -2, "  Damaged in store \t"), "");
    clock->advanceMs(60'000);
    EXPECT_EQ(adjust("p-rice", 5, "Found in back room"), "");

    const std::vector<StockMovement> rows = adjustments();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "adj-0001");
    EXPECT_EQ(rows[0].referenceId, rows[0].id);
    EXPECT_EQ(rows[1].referenceId, rows[1].id);
    EXPECT_EQ(rows[0].productId, "p-rice");
    EXPECT_EQ(rows[0].quantityDelta, -2);
    EXPECT_EQ(rows[1].quantityDelta, 5);
    for (const StockMovement& row : rows) {
        EXPECT_EQ(row.movementType, "ADJUSTMENT");  // the sign alone tells the direction
        EXPECT_EQ(row.referenceType, "STOCK_ADJUSTMENT");
    }
    EXPECT_EQ(rows[0].reason, "Damaged in store");
    EXPECT_EQ(rows[0].occurredAt, QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15), Qt::UTC));
    EXPECT_EQ(rows[1].occurredAt, QDateTime(QDate(2026, 3, 14), QTime(9, 31, 15), Qt::UTC));
    EXPECT_EQ(stockOf("p-rice"), 13);
    EXPECT_EQ(countRows(store, "sync_outbox"), 0);  // stock levels reach the cloud on their own
    expectNoDanglingReferences(store.db());
}

// The checks run in a fixed order: a zero quantity is reported before a blank reason. A blank
// reason is reported before the below-zero check, so −9 on stock 4 gets the reason message.
TEST_F(InventoryRepositoryTest, CommandChecksRunInOrderAndWriteNothing) {
    productWithStock("p-1", 4);
    EXPECT_EQ(adjust("p-1", 0, "   "), "Invalid argument(s): Adjustment quantity cannot be zero.");
    EXPECT_EQ(adjust("p-1", 2, " \t "),
              "Invalid argument(s): A reason is required for every stock adjustment.");
    // The reason is checked before the stock is: a blank reason on a removal below zero.
    EXPECT_EQ(adjust("p-1", -9, ""),
              "Invalid argument(s): A reason is required for every stock adjustment.");
    EXPECT_TRUE(adjustments().empty());
    expectNoDanglingReferences(store.db());
}

// The guard runs before every check. Even a zero quantity with no reason gets the locked message.
// Once maintenance finishes, the same +2 is stored and 4 becomes 6.
TEST_F(InventoryRepositoryTest, MaintenanceRefusesBeforeAnyCheckOfTheCommand) {
    productWithStock("p-1", 4);
    BackupMaintenance maintenance;
    repo.accessGuard = [&maintenance] { return maintenanceGuard(&maintenance); };
    maintenance.begin();
    const QString locked = "Bad state: Store data is locked for backup/restore. Please wait.";
    EXPECT_EQ(adjust("p-1", 0, ""), locked);
    EXPECT_EQ(adjust("p-1", 2), locked);
    maintenance.finish();
    EXPECT_EQ(adjust("p-1", 2), "");
    EXPECT_EQ(stockOf("p-1"), 6);
    expectNoDanglingReferences(store.db());
}

// waitFor(n) blocks until the stream has emitted n times. The first emission holds the seed
// movement and stock 4. After the adjustment, a second emission must show two movements and stock
// 3.
TEST_F(InventoryRepositoryTest, LiveListsShowAStoredAdjustmentAtOnce) {
    productWithStock("p-1", 4);
    CollectStream<std::vector<InventoryMovement>> history(repo.watchMovements("p-1"));
    CollectStream<CatalogueRows> catalogue(repo.watchCatalogue());
    ASSERT_EQ(history.waitFor(1).back().size(), 1u);
    ASSERT_EQ(catalogue.waitFor(1).back().at(0).stockOnHand, 4);

    EXPECT_EQ(adjust("p-1", -1, "Broken"), "");
    const std::vector<InventoryMovement>& newest = history.waitFor(2).back();
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].movementType, "ADJUSTMENT");  // same second as the seed: newest first
    EXPECT_EQ(newest[0].reason, "Broken");
    EXPECT_EQ(catalogue.waitFor(2).back().at(0).stockOnHand, 3);
    expectNoDanglingReferences(store.db());
}

// Low stock means a reorder level above zero and stock at or below it. A level of 0 never warns,
// even when stock is negative.
TEST(LowStockTest, LowAtOrBelowAPositiveReorderLevel) {
    struct Case {
        qint64 reorderLevel;
        qint64 stock;
        bool low;
    };
    const Case cases[] = {
        {5, 5, true},  {5, 6, false},  {5, 0, true},
        {0, 0, false}, {0, -3, false},  // no level, no warning
        {1, -2, true},
    };
    for (const Case& c : cases) {
        CatalogProduct product;
        product.reorderLevel = c.reorderLevel;
        product.stockOnHand = c.stock;
        EXPECT_EQ(isLowStock(product), c.low) << c.reorderLevel << " " << c.stock;
    }
}
