// Stock on hand is the sum of movements kept for ever: a read that walks every movement row
// grows with each sale. These tests read the plans SQLite makes for the shared stock reads.

#include "core/database/stock_queries.h"
#include "support/query_plan.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quillo;
using namespace quillo::test;

namespace {

const QDateTime kPlanAt = QDateTime::fromSecsSinceEpoch(1748000000);
const QString kMovements = QStringLiteral("stock_movements");

void addProduct(Conn& c, const QString& id, const QString& name, bool active = true) {
    ProductsCompanion p = ProductsCompanion::insert({.id = id,
                                                     .name = name,
                                                     .costPriceKobo = 100,
                                                     .sellingPriceKobo = 150,
                                                     .createdAt = kPlanAt,
                                                     .updatedAt = kPlanAt});
    p.isActive = active;
    c.insert(p);
}

void addMovement(Conn& c, const QString& id, const QString& productId, qint64 delta) {
    c.insert(StockMovementsCompanion::insert({.id = id,
                                              .productId = productId,
                                              .movementType = QStringLiteral("ADJUSTMENT"),
                                              .quantityDelta = delta,
                                              .referenceType = QStringLiteral("STOCK_ADJUSTMENT"),
                                              .referenceId = id,
                                              .occurredAt = kPlanAt}));
}

// A few products in id order: ties in name, a negative stock, no movements, an inactive one,
// and movements of a product that no longer exists.
void seed(AppDatabase& db) {
    await(db.transaction([](Conn& c) {
        addProduct(c, QStringLiteral("p1"), QStringLiteral("banana"));
        addProduct(c, QStringLiteral("p2"), QStringLiteral("Apple"));
        addProduct(c, QStringLiteral("p3"), QStringLiteral("BANANA"));
        addProduct(c, QStringLiteral("p4"), QStringLiteral("cherry"));
        addProduct(c, QStringLiteral("p5"), QStringLiteral("date"), false);
        int n = 0;
        for (const auto& [product, delta] : std::vector<std::pair<QString, qint64>>{
                 {"p1", 10}, {"p1", -3}, {"p2", -4}, {"p3", 7}, {"p3", -7}, {"p5", 2}, {"gone", 9}})
            addMovement(c, QStringLiteral("m%1").arg(++n), product, delta);
    }));
}

struct StockRead {
    const char* what;
    std::function<void(Conn&)> run;
    // Reads of one product must find its movements through the index; reads of every product
    // may walk the index whole, never the table.
    bool onlySearches;
};

const StockRead kStockReads[] = {
    {"stockOnHand", [](Conn& c) { StockQueries::stockOnHand(c, QStringLiteral("p1")); }, true},
    {"inventory movements",
     [](Conn& c) { StockQueries::inventoryMovements(c, QStringLiteral("p1")); }, true},
    {"catalogue", [](Conn& c) { StockQueries::catalogue(c); }, false},
    {"stockLevels", [](Conn& c) { StockQueries::stockLevels(c); }, false},
};

// Every read of stock_movements in the plans of the statements that `run` executes.
QStringList movementReads(AppDatabase& db, const std::function<void(Conn&)>& run) {
    StatementLog log(db);
    log.start();
    await(db.run([run](Conn& c) { run(c); }));
    const QStringList statements = log.stop();
    return await(db.run([statements](Conn& c) {
        QStringList reads;
        for (const QString& sql : statements)
            if (sql.contains(kMovements)) reads << readsOf(queryPlan(c, sql), sql, kMovements);
        return reads;
    }));
}

}  // namespace

TEST(StockQueryPlanTest, NoStockReadScansTheMovementsTable) {
    TestStore store;
    seed(store.db());
    for (const StockRead& read : kStockReads) {
        SCOPED_TRACE(read.what);
        const QStringList reads = movementReads(store.db(), read.run);
        ASSERT_FALSE(reads.isEmpty()) << "the read was not seen";
        for (const QString& step : reads) {
            EXPECT_FALSE(isWholeTableScan(step)) << step.toStdString();
            if (read.onlySearches) {
                EXPECT_TRUE(step.startsWith(QStringLiteral("SEARCH "))) << step.toStdString();
            }
        }
    }
}

// The check itself: without the index the same reads are caught scanning the table.
TEST(StockQueryPlanTest, WithoutTheIndexTheScansAreCaught) {
    TestStore store;
    seed(store.db());
    store.sync([](Conn& c) {
        c.executeScript(QStringLiteral("DROP INDEX \"idx_stock_movements_product_quantity\""));
    });
    for (const StockRead& read : kStockReads) {
        SCOPED_TRACE(read.what);
        const QStringList reads = movementReads(store.db(), read.run);
        EXPECT_TRUE(std::any_of(reads.begin(), reads.end(), isWholeTableScan))
            << reads.join(u'\n').toStdString();
    }
}

// The catalogue sums movements before the join; it must list what the sum after the join
// lists, row for row and in the same order.
TEST(StockQueryPlanTest, TheCatalogueListsWhatTheSumAfterTheJoinLists) {
    TestStore store;
    seed(store.db());
    const QStringList joinedThenSummed = store.sync([](Conn& c) {
        QStringList rows;
        const QueryResult r = c.query(QStringLiteral(
            "SELECT p.id, COALESCE(SUM(sm.quantity_delta), 0) AS stock_on_hand FROM products p "
            "LEFT JOIN stock_movements sm ON sm.product_id = p.id WHERE p.is_active = 1 "
            "GROUP BY p.id ORDER BY p.name COLLATE NOCASE"));
        for (const auto& row : r.rows())
            rows << sqlToText(row[0]) + QLatin1Char('=') + sqlToText(row[1]);
        return rows;
    });
    QStringList listed;
    for (const CatalogProduct& p : store.sync([](Conn& c) { return StockQueries::catalogue(c); }))
        listed << p.id + QLatin1Char('=') + QString::number(p.stockOnHand);
    EXPECT_EQ(listed, joinedThenSummed);
    EXPECT_EQ(listed, (QStringList{"p2=-4", "p1=7", "p3=0", "p4=0"}));
}

// A store made before the index existed gets it at its next open, and keeps it.
TEST(StockQueryPlanTest, AStoreWithoutTheIndexGetsItAtItsNextOpen) {
    TempFolder folder;
    {
        auto db = AppDatabase::inFolder(folder.path());
        await(db->run([](Conn& c) {
            c.executeScript(QStringLiteral("DROP INDEX \"idx_stock_movements_product_quantity\""));
        }));
    }
    auto db = AppDatabase::inFolder(folder.path());
    EXPECT_EQ(await(db->run([](Conn& c) {
                  return c.queryInteger(QStringLiteral(
                      "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                      "'idx_stock_movements_product_quantity'"));
              })),
              1);
    EXPECT_EQ(await(db->run(
                  [](Conn& c) { return c.queryInteger(QStringLiteral("PRAGMA user_version")); })),
              18);
}
