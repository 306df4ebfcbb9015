/*
 * Tests of StockQueries. Stock on hand is the signed sum of a product's movement deltas. Stock
 * levels map every product to that sum. The catalogue lists active products by name, and the watch
 * streams re-emit after writes to products or movements. Further tests cover movement history
 * order and exact barcode lookup. A seeded random run checks the incrementally kept results
 * against whole recomputations after every write: the live catalogue, stockLevelsSince with its
 * cursor, and the rows SyncService queues. The helpers build product and movement inserts on one
 * fixed date, so tests only vary the time.
 */
#include "core/database/stock_queries.h"
#include "core/database/collect_stream.h"
#include "core/domain/id_generator.h"
#include "core/sync/sync_service.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

using namespace quillo;
using namespace quillo::test;

namespace {

QDateTime stockAt(int h, int m, int s) {
    // Every timestamp falls on one date, so movements are ordered by their clock time alone.
    return QDateTime(QDate(2026, 3, 14), QTime(h, m, s));
}

ProductsCompanion stockProduct(const QString& id, const QString& name,
                               std::optional<QString> barcode = std::nullopt) {
    // Every product costs 100 and sells at 150, created and updated at 09:00. With no barcode
    // given, the barcode is unset.
    return ProductsCompanion::insert({.id = id,
                                      .barcode = barcode,
                                      .name = name,
                                      .costPriceKobo = 100,
                                      .sellingPriceKobo = 150,
                                      .createdAt = stockAt(9, 0, 0),
                                      .updatedAt = stockAt(9, 0, 0)});
}

StockMovementsCompanion movement(
    const QString& id, const QString& productId, qint64 delta,
    const QDateTime& occurredAt = stockAt(10, 0, 0),
    const QString& type = QStringLiteral("ADJUSTMENT"),
    const QString& referenceType = QStringLiteral("STOCK_ADJUSTMENT")) {
    // The reference id repeats the movement id, and the reason is "count " followed by the id,
    // which the history test reads back.
    return StockMovementsCompanion::insert({.id = id,
                                            .productId = productId,
                                            .movementType = type,
                                            .quantityDelta = delta,
                                            .referenceType = referenceType,
                                            .referenceId = id,
                                            .reason = QStringLiteral("count ") + id,
                                            .occurredAt = occurredAt});
}

void deactivate(Conn& c, const QString& id) {
    // Only is-active is set on the change, and it is applied to the product with this id.
    ProductsCompanion change;
    change.isActive = false;
    c.updateById(change, id);
}

QStringList namesOf(const CatalogueRows& list) {
    QStringList names;
    for (const auto& p : list) names << p.name;
    return names;
}

}  // namespace

// Cases: no movements gives 0; 10 - 3 - 7 gives 0; 10 - 3 - 2 + 0 gives 5; -4 - 1 gives -5; an
// unknown id gives 0. Types such as IN, OUT or ADJUSTMENT do not change a delta's sign.
TEST(StockQueriesTest, StockOnHandIsTheSignedSumWhateverTheMovementTypes) {
    TestStore store;
    store.sync([](Conn& c) {
        for (const char* id : {"zero", "cancel", "mixed", "negative"})
            c.insert(stockProduct(QString::fromLatin1(id), QString::fromLatin1(id)));
        c.insert(movement("m1", "cancel", 10, stockAt(10, 0, 0), "IN", "OPENING_STOCK"));
        c.insert(movement("m2", "cancel", -3, stockAt(10, 1, 0), "OUT", "SALE"));
        c.insert(movement("m3", "cancel", -7, stockAt(10, 2, 0), "OUT", "SALE"));
        c.insert(movement("m4", "mixed", 10, stockAt(10, 0, 0), "IN", "OPENING_STOCK"));
        c.insert(movement("m5", "mixed", -3, stockAt(10, 1, 0), "OUT", "SALE"));
        c.insert(movement("m6", "mixed", -2, stockAt(10, 2, 0), "ADJUSTMENT", "STOCK_ADJUSTMENT"));
        // A zero-delta event changes nothing, whatever its type says.
        c.insert(movement("m7", "mixed", 0, stockAt(10, 3, 0), "OUT", "TRANSFER_TRANSIT_LOSS"));
        c.insert(movement("m8", "negative", -4, stockAt(10, 0, 0), "OUT", "SALE"));
        c.insert(movement("m9", "negative", -1, stockAt(10, 1, 0), "OUT", "SALE"));
    });
    const std::pair<const char*, qint64> cases[] = {
        {"zero", 0}, {"cancel", 0}, {"mixed", 5}, {"negative", -5}, {"no-such-product", 0}};
    StockQueries queries(store.db());
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(await(queries.stockOnHand(QString::fromLatin1(id))), expected) << id;
    expectNoDanglingReferences(store.db());
}

TEST(StockQueriesTest, StockOnHandInsideATransactionSeesItsOwnMovements) {
    TestStore store;
    store.sync([](Conn& c) {
        c.insert(stockProduct("p1", "Rice"));
        c.insert(movement("m1", "p1", 10));
    });
    // The Conn overload reads inside the open transaction, so it sees the uncommitted -4: 10
    // before, then 6.
    const auto seen = await(store.db().transaction([](Conn& c) {
        const qint64 before = StockQueries::stockOnHand(c, "p1");
        c.insert(movement("m2", "p1", -4));
        return std::pair{before, StockQueries::stockOnHand(c, "p1")};
    }));
    EXPECT_EQ(seen, std::pair(qint64{10}, qint64{6}));

    // The -6 brings stock to 0, which throws and rolls the transaction back, so committed stock
    // stays 6.
    EXPECT_THROW(await(store.db().transaction([](Conn& c) {
                     c.insert(movement("m3", "p1", -6));
                     if (StockQueries::stockOnHand(c, "p1") == 0) throw StateError("roll back");
                 })),
                 StateError);
    EXPECT_EQ(await(StockQueries(store.db()).stockOnHand("p1")), 6);
    expectNoDanglingReferences(store.db());
}

// Levels include inactive products (b with 7) and products with no movements (a with 0). They
// never include an id with no product row, such as ghost. c is -2 - 1 = -3.
TEST(StockQueriesTest, StockLevelsListEveryProductAndOnlyExistingProducts) {
    TestStore store;
    StockQueries queries(store.db());
    EXPECT_TRUE(await(queries.stockLevels()).isEmpty());

    store.sync([](Conn& c) {
        c.insert(stockProduct("a", "Apple"));
        c.insert(stockProduct("b", "Bread"));
        c.insert(stockProduct("c", "Corn"));
    });
    EXPECT_EQ(await(queries.stockLevels()), (StockLevels{{"a", 0}, {"b", 0}, {"c", 0}}));

    store.sync([](Conn& c) {
        deactivate(c, "b");
        c.insert(movement("m1", "b", 7));
        c.insert(movement("m2", "c", -2));
        c.insert(movement("m3", "c", -1));
        // Movements of a product that does not exist are not counted anywhere.
        c.insert(movement("m4", "ghost", 99));
    });
    EXPECT_EQ(await(queries.stockLevels()), (StockLevels{{"a", 0}, {"b", 7}, {"c", -3}}));
}

// The catalogue orders by name ignoring case: apple, Banana, cherry. Aardvark would sort first but
// is inactive, so it is left out. Banana's stock is 12 - 2 = 10, and every optional field set on
// insert must come back in the catalogue row.
TEST(StockQueriesTest, CatalogueListsActiveProductsByNameIgnoringCaseWithStock) {
    TestStore store;
    store.sync([](Conn& c) {
        c.insert(stockProduct("p-cherry", "cherry"));
        ProductsCompanion banana =
            stockProduct("p-banana", "Banana", QStringLiteral("5012345678900"));
        banana.imagePath = std::optional<QString>(QStringLiteral("assets/banana.png"));
        banana.categoryName = std::optional<QString>(QStringLiteral("Fruit"));
        banana.reorderLevel = qint64{4};
        banana.wholesalePriceKobo = std::optional<qint64>(120);
        banana.productType = QStringLiteral("BUNDLE");
        banana.isTaxable = false;
        c.insert(banana);
        c.insert(stockProduct("p-apple", "apple"));
        c.insert(stockProduct("p-aardvark", "Aardvark"));
        deactivate(c, "p-aardvark");
        c.insert(movement("m1", "p-cherry", 10));
        c.insert(movement("m2", "p-cherry", -3));
        c.insert(movement("m3", "p-cherry", -7));
        c.insert(movement("m4", "p-banana", 12));
        c.insert(movement("m5", "p-banana", -2));
    });
    const auto list = store.sync([](Conn& c) { return StockQueries::catalogue(c); });
    EXPECT_EQ(namesOf(list), (QStringList{"apple", "Banana", "cherry"}));

    CatalogProduct banana;
    banana.id = "p-banana";
    banana.barcode = "5012345678900";
    banana.name = "Banana";
    banana.imagePath = "assets/banana.png";
    banana.categoryName = "Fruit";
    banana.reorderLevel = 4;
    banana.isTaxable = false;
    banana.costPriceKobo = 100;
    banana.sellingPriceKobo = 150;
    banana.wholesalePriceKobo = 120;
    banana.productType = "BUNDLE";
    banana.stockOnHand = 10;
    EXPECT_EQ(list[1], banana);

    // Apple's expected value sets only what stockProduct gave, so every other field must read back
    // as CatalogProduct's defaults.
    CatalogProduct apple;
    apple.id = "p-apple";
    apple.name = "apple";
    apple.costPriceKobo = 100;
    apple.sellingPriceKobo = 150;
    EXPECT_EQ(list[0], apple);          // no movements: 0; nulls stay null
    EXPECT_EQ(list[2].stockOnHand, 0);  // +10, -3, -7
    expectNoDanglingReferences(store.db());
}

TEST(StockQueriesTest, LiveCatalogueFollowsProductsAndMovementsOnly) {
    TestStore store;
    store.sync([](Conn& c) {
        c.insert(stockProduct("p1", "Rice"));
        c.insert(stockProduct("p2", "Beans"));
    });
    CollectStream<CatalogueRows> live(StockQueries(store.db()).watchCatalogue());
    // The first emission holds both products, sorted by name.
    EXPECT_EQ(namesOf(live.waitFor(1).back()), (QStringList{"Beans", "Rice"}));

    // A write elsewhere wakes nobody; the movement that follows does, exactly once.
    store.sync([](Conn& c) {
        c.insert(CustomersCompanion::insert({.id = QStringLiteral("c1"),
                                             .fullName = QStringLiteral("Ada"),
                                             .createdAt = stockAt(9, 0, 0),
                                             .updatedAt = stockAt(9, 0, 0)}));
    });
    store.sync([](Conn& c) { c.insert(movement("m1", "p1", 5)); });
    // Exactly two emissions after the customer insert and the movement show that the customer
    // write caused none. Index 1 is Rice, with its 5.
    ASSERT_EQ(live.waitFor(2).size(), 2u);
    EXPECT_EQ(live.last()[1].stockOnHand, 5);

    // A movement of a product that is not listed still re-emits the catalogue.
    store.sync([](Conn& c) { c.insert(movement("m2", "not-a-product", 1)); });
    EXPECT_EQ(live.waitFor(3).size(), 3u);

    store.sync([](Conn& c) { deactivate(c, "p2"); });
    // Deactivating Beans drops it from the next emission.
    EXPECT_EQ(namesOf(live.waitFor(4).back()), (QStringList{"Rice"}));

    // A rolled-back transaction notifies nobody.
    EXPECT_THROW(await(store.db().transaction([](Conn& c) {
                     c.insert(movement("m3", "p1", 1));
                     throw StateError("no");
                 })),
                 StateError);
    store.sync([](Conn& c) { c.insert(movement("m4", "p1", 1)); });
    // The rolled-back m3 neither emitted nor counted: five emissions in all, and Rice is 5 + 1 =
    // 6, not 7.
    EXPECT_EQ(live.waitFor(5).size(), 5u);
    EXPECT_EQ(live.last()[0].stockOnHand, 6);
}

// History is p1's movements only, newest occurredAt first. Ties within the same second put the
// later insert first, so the order is m-second (-2), m-first (-1), m-middle (3), m-old (10).
TEST(StockQueriesTest, MovementHistoryIsNewestFirstAndSameSecondLatestInsertedFirst) {
    TestStore store;
    store.sync([](Conn& c) {
        c.insert(stockProduct("p1", "Rice"));
        c.insert(stockProduct("p2", "Beans"));
        c.insert(movement("m-old", "p1", 10, stockAt(9, 0, 0), "IN", "OPENING_STOCK"));
        // Inserted in this order within one second: m-first, then m-second.
        c.insert(movement("m-first", "p1", -1, stockAt(11, 0, 0), "OUT", "SALE"));
        c.insert(movement("m-second", "p1", -2, stockAt(11, 0, 0), "OUT", "SALE"));
        c.insert(movement("m-middle", "p1", 3, stockAt(10, 0, 0), "IN", "CUSTOMER_RETURN"));
        c.insert(movement("m-other", "p2", 4, stockAt(12, 0, 0)));
    });
    CollectStream<std::vector<InventoryMovement>> live(
        StockQueries(store.db()).watchInventoryMovements("p1"));
    const auto& first = live.waitFor(1).back();
    ASSERT_EQ(first.size(), 4u);
    std::vector<qint64> deltas;
    for (const auto& m : first) deltas.push_back(m.quantityDelta);
    EXPECT_EQ(deltas, (std::vector<qint64>{-2, -1, 3, 10}));
    EXPECT_EQ(first[3], (InventoryMovement{"IN", 10, "OPENING_STOCK", QStringLiteral("count m-old"),
                                           stockAt(9, 0, 0)}));
    // Times read back carry local time.
    EXPECT_EQ(first[3].occurredAt.timeSpec(), Qt::LocalTime);

    // Any movement, even of another product, runs the history again.
    store.sync([](Conn& c) { c.insert(movement("m-later", "p2", 1, stockAt(13, 0, 0))); });
    // The p2 movement causes a new emission, but p1's history still has four entries.
    EXPECT_EQ(live.waitFor(2).back().size(), 4u);
    store.sync([](Conn& c) { c.insert(movement("m-new", "p1", 7, stockAt(11, 0, 0))); });
    // m-new shares 11:00 with m-first and m-second but was inserted last, so it comes first.
    EXPECT_EQ(live.waitFor(3).back().front().quantityDelta, 7);
    expectNoDanglingReferences(store.db());
}

TEST(StockQueriesTest, BarcodeInUseComparesExactly) {
    TestStore store;
    store.sync([](Conn& c) {
        c.insert(stockProduct("p1", "Rice", QStringLiteral("123")));
        c.insert(stockProduct("p2", "Beans", QStringLiteral("ABC-9")));
        c.insert(stockProduct("p3", "Old stock", QStringLiteral("777")));
        c.insert(stockProduct("p4", "No code"));
        deactivate(c, "p3");
    });
    // Matching is exact. Leading or trailing spaces, a different case, a prefix or the empty
    // string never match. A barcode held by an inactive product still counts as in use.
    const std::pair<QString, bool> cases[] = {
        {"123", true},   {" 123", false},  {"123 ", false},
        {"ABC-9", true}, {"abc-9", false}, {"777", true},  // held by an inactive product
        {"", false},     {"12", false},
    };
    StockQueries queries(store.db());
    for (const auto& [barcode, expected] : cases)
        EXPECT_EQ(await(queries.barcodeInUse(barcode)), expected) << barcode.toStdString();
    expectNoDanglingReferences(store.db());
}

// The live catalogue keeps its last result and re-reads only the products a write touched; the
// sync's stock levels read only what moved since a cursor, and its stock step queues only what
// they changed. Over a random run of the writes a till makes, each must equal a whole run after
// every write, row by row. QUILLO_TEST_SEED replays the run a failure names.
TEST(StockQueriesTest, KeptCatalogueAndStockLevelsSinceACursorMatchWholeRunsOverRandomTrade) {
    const QByteArray given = qgetenv("QUILLO_TEST_SEED");
    // Without the variable, the seed comes from random_device. The trace prints it so a failing
    // run can be replayed.
    const unsigned seed = given.isEmpty() ? std::random_device{}() : given.toUInt();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Returns a value in [0, n) by taking the generator's output modulo n.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Names that tie without regard to case, and letters outside ASCII.
    const QStringList names{"Rice",       "rice",       "RICE",  "Beans",   "beans", "Zobo",
                            "\u00C4pfel", "\u00E4pfel", "Garri", "garri 2", "Yam",   "yam"};
    const QStringList categories{"Grains", "Drinks", "Tubers"};
    TestStore store;
    // Hundreds of commits: their durability is not what is tried here.
    store.sync([](Conn& c) { c.executeScript(QStringLiteral("PRAGMA synchronous = OFF")); });
    int nextId = 0;
    QStringList productIds;
    // Ids are zero-padded to four digits (p0000, p0001, ...), so up to 9999 products their text
    // order is creation order. About half the products get an opening movement of 1 to 40 and a
    // matching batch row, whose id and batch number both bind ?1.
    auto addProduct = [&](Conn& c) {
        const QString id = QStringLiteral("p%1").arg(nextId++, 4, 10, QLatin1Char('0'));
        ProductsCompanion row = stockProduct(id, names.at(pick(names.size())));
        row.categoryName = categories.at(pick(categories.size()));
        c.insert(row);
        productIds << id;
        if (pick(2) == 0) {
            const int opening = 1 + pick(40);
            c.insert(movement(id + "-open", id, opening));
            c.execute(QStringLiteral("INSERT INTO product_batches (id, product_id, batch_number, "
                                     "quantity_received, quantity_remaining, cost_price_kobo, "
                                     "expiry_date, received_at, created_at) "
                                     "VALUES (?1, ?2, ?1, ?3, ?3, 100, 1800000000, 1700000000, "
                                     "1700000000)"),
                      {id + "-batch", id, opening});
        }
        return id;
    };
    store.sync([&](Conn& c) {
        // Twelve products exist before the live catalogue starts.
        for (int i = 0; i < 12; ++i) addProduct(c);
    });

    StockQueries queries(store.db());
    CollectStream<CatalogueRows> kept(queries.watchCatalogue());
    // Waits for the first emission, so every later emission follows a write.
    kept.waitFor(1);
    StockLevelsCursor cursor;
    StockLevels levels;  // kept by the incremental reads, as the sync run keeps its last map
    std::optional<SyncService::QueuedLevels> queued;  // the sync run's own
    std::optional<StockLevels> lastWhole;             // the levels a whole diff compares with
    UuidV7Generator ids;
    const QDateTime asOf = stockAt(12, 0, 0);
    int movements = 0;
    auto move = [&](Conn& c, const QString& productId, qint64 delta) {
        // A running counter gives each movement a unique id: m0, m1, and so on.
        c.insert(movement(QStringLiteral("m%1").arg(movements++), productId, delta));
    };

    const char* kinds[] = {"sale",      "return", "adjustment", "transfer",
                           "write-off", "edit",   "deactivate", "reactivate",
                           "category",  "import", "big import", "retire renamed"};
    for (int step = 0; step < 300; ++step) {
        const int kind = pick(static_cast<int>(std::size(kinds)));
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << kinds[kind]);
        // Chosen before the write, so the kinds that act on one product all act on this one.
        const QString some = productIds.at(pick(productIds.size()));
        store.sync([&](Conn& c) {
            switch (kind) {
                case 0:  // a sale of up to five lines
                    // Each line takes 1 to 3 units of a random product, so one product can appear
                    // on several lines.
                    for (int line = 0, lines = 1 + pick(5); line < lines; ++line)
                        move(c, productIds.at(pick(productIds.size())), -1 - pick(3));
                    break;
                case 1:
                    move(c, some, 1 + pick(2));
                    break;
                case 2:
                    // A delta from -5 to +5, including zero.
                    move(c, some, pick(11) - 5);
                    break;
                case 3:
                    move(c, some, -1);
                    break;
                case 4:  // an expired batch written off
                    move(c, some, -1);
                    c.execute(QStringLiteral("UPDATE product_batches SET quantity_remaining = "
                                             "quantity_remaining - 1 WHERE product_id = ?"),
                              {some});
                    break;
                case 5: {
                    ProductsCompanion change;
                    change.name = names.at(pick(names.size()));
                    change.sellingPriceKobo = 100 + pick(900);
                    c.updateById(change, some);
                    break;
                }
                case 6:
                    deactivate(c, some);
                    break;
                case 7: {
                    ProductsCompanion change;
                    change.isActive = true;
                    c.updateById(change, some);
                    break;
                }
                case 8: {
                    ProductsCompanion change;
                    change.categoryName = categories.at(pick(categories.size()));
                    // The new category and the one matched are picked separately. Every product in
                    // the matched category moves to the new one, possibly none and possibly to the
                    // same category.
                    c.update(change, QStringLiteral("\"category_name\" = ?"),
                             {categories.at(pick(categories.size()))});
                    break;
                }
                case 9:
                    for (int i = 0, n = 1 + pick(3); i < n; ++i) addProduct(c);
                    break;
                case 10:  // more rows than are followed one by one
                    for (int i = 0; i < 600; ++i) move(c, some, 1);
                    break;
                case 11: {  // out of the list under a name it was never listed by
                    ProductsCompanion change;
                    change.name = names.at(pick(names.size()));
                    change.isActive = false;
                    c.updateById(change, some);
                    move(c, some, -1);
                    break;
                }
            }
        });
        // Ordered after the write and its listeners' re-reads on the worker.
        const auto [whole, allLevels, changes, queuedRows] =
            await(store.db().transaction([cursor, &queued, &ids, asOf](Conn& c) {
                const qint64 before =
                    c.queryInteger(QStringLiteral("SELECT MAX(rowid) FROM sync_outbox"));
                SyncService::queueStockLevels(c, ids, asOf, queued);
                const QueryResult queuedNow =
                    c.query(QStringLiteral("SELECT payload_json FROM sync_outbox WHERE rowid > ? "
                                           "ORDER BY rowid"),
                            {before});
                std::vector<nlohmann::ordered_json> rows;
                for (const auto& row : queuedNow.rows())
                    rows.push_back(nlohmann::ordered_json::parse(sqlToText(row[0]).toStdString()));
                return std::tuple(StockQueries::catalogue(c), StockQueries::stockLevels(c),
                                  StockQueries::stockLevelsSince(c, cursor), rows);
            }));
        // The listener hears of the write before the whole run is answered; let it arrive.
        for (int i = 0; i < 5 && kept.last().toVector() != whole; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(kept.last().toVector(), whole);

        // The sync step's stock.levels rows against the whole diff's.
        const auto changed = SyncService::changedLevels(allLevels, lastWhole);
        std::vector<nlohmann::ordered_json> wholeRows;
        for (std::size_t from = 0; from < changed.size(); from += SyncService::kLevelsPerRow)
            wholeRows.push_back(SyncService::stockLevelsPayload(
                asOf, {changed.begin() + std::ptrdiff_t(from),
                       changed.begin() + std::ptrdiff_t(std::min(
                                             changed.size(), from + SyncService::kLevelsPerRow))}));
        ASSERT_EQ(queuedRows, wholeRows);
        // Updated only after the comparison, so the next step diffs against this step's levels.
        lastWhole = allLevels;

        // insert replaces an existing quantity, so merging the changes since the cursor must
        // reproduce the whole map. The cursor then advances to where the changes read up to.
        for (const auto& [id, quantity] : changes.levels) levels.insert(id, quantity);
        cursor = changes.next;
        ASSERT_EQ(levels, allLevels);
        // The rows a sync run would queue: what changed, in the order the levels are read.
        QStringList read;
        for (const auto& level : changes.levels) read << level.first;
        QStringList sorted = read;
        sorted.sort();
        // The changed levels must come in ascending id order.
        EXPECT_EQ(read, sorted);
    }
}
