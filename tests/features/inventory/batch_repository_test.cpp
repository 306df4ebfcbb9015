/*
 * Tests the batch repository against a test store. It first checks how ProductBatchRecord counts
 * days and picks a status band, then covers listing, earliest-expiry draw-down, the expiry audit,
 * batch creation with its outbox event, and write-offs. SetUp seeds two products and one supplier.
 * addBatch writes batch rows directly, so each test chooses expiry, stock and creation time. The
 * repository uses a sequence id generator and a shared fake clock, which keeps ids and timestamps
 * fixed for the golden JSON comparisons. tablesSnapshot lets a test prove that a refused operation
 * changed none of the three tables it reads.
 */
#include "features/inventory/application/batch_repository.h"
#include "core/database/stock_queries.h"
#include "core/database/sync_outbox_store.h"
#include "features/catalog/catalog_test_support.h"
#include "support/sequence_id_generator.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <ctime>

using namespace quillo;
using namespace quillo::test;

namespace {

// Reads an expected file from the inventory test data folder. If the file cannot be opened, the
// failure names the file, but the helper still returns empty text, so the comparison that uses it
// also fails.
QString golden(const QString& name) {
    QFile f(QStringLiteral(QUILLO_TEST_DATA_DIR "/inventory/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Builds a QDateTime with no time spec, so it is local time. Hour and minute default to midnight.
QDateTime localAt(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Hands out the given ids in turn, so a test can make one clash.
class ScriptedIds final : public IdGenerator {
public:
    // Each call to next() removes and returns the front id. The list must therefore hold at least
    // as many ids as the repository will request.
    explicit ScriptedIds(QStringList ids) : ids_(std::move(ids)) {}
    QString next() override { return ids_.takeFirst(); }

private:
    // The ids still to be handed out, front first.
    QStringList ids_;
};

class BatchRepositoryTest : public ::testing::Test {
protected:
    TestStore store;
    // Local 08:00 on 4 May 2026. The repository shares this pointer, so clock->set in a test
    // changes the time the repository reads.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(localAt(2026, 5, 4, 8));
    // Ids are drawn from a "batch-" sequence. The creation test expects the first one to be
    // "batch-0001".
    BatchRepository repo{store.db(),
                         std::make_unique<SequenceIdGenerator>(QStringLiteral("batch-")), clock};

    // Rows the batches refer to: milk with a category, bread with none, and one supplier.
    void SetUp() override {
        store.sync([](Conn& c) {
            insertProduct(c, {.id = QStringLiteral("milk"),
                              .name = QStringLiteral("Milk 1L"),
                              .categoryName = QStringLiteral("Dairy")});
            insertProduct(c, {.id = QStringLiteral("bread"),
                              .name = QStringLiteral("Bread"),
                              .categoryName = std::nullopt});
            c.insert(SuppliersCompanion::insert({.id = QStringLiteral("sup-1"),
                                                 .name = QStringLiteral("Fresh Farms"),
                                                 .createdAt = QDateTime::fromSecsSinceEpoch(0)}));
        });
    }

    // A batch written as stored rows, so tests control its creation time.
    void addBatch(const QString& id, const QString& product, qint64 remaining,
                  const QDateTime& expiry, qint64 createdSecs = 1'000,
                  std::optional<QString> supplier = std::nullopt, qint64 cost = 100) {
        // Received and remaining are both set to the given quantity, and receivedAt equals
        // createdAt. The batch number is the id upper-cased, so "late" becomes "LATE". The listing
        // test relies on createdSecs to break ties between equal expiries.
        store.sync([=](Conn& c) {
            const QDateTime created = QDateTime::fromSecsSinceEpoch(createdSecs);
            c.insert(ProductBatchesCompanion::insert({.id = id,
                                                      .productId = product,
                                                      .batchNumber = id.toUpper(),
                                                      .quantityReceived = remaining,
                                                      .quantityRemaining = remaining,
                                                      .costPriceKobo = cost,
                                                      .expiryDate = expiry,
                                                      .receivedAt = created,
                                                      .supplierId = supplier,
                                                      .createdAt = created}));
        });
    }
    // Reads quantityRemaining straight from the stored row, bypassing the repository.
    qint64 remaining(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<ProductBatche>(id).quantityRemaining; });
    }
    // Renders every row as "table:cell|cell|..." ordered by id. Two snapshots are therefore equal
    // only if no row was added, removed or changed in batches, movements or outbox.
    QString tablesSnapshot() {
        return store.sync([](Conn& c) {
            QStringList out;
            for (const QString& t :
                 {QStringLiteral("product_batches"), QStringLiteral("stock_movements"),
                  QStringLiteral("sync_outbox")}) {
                const QueryResult rows =
                    c.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY id").arg(t));
                for (const auto& row : rows.rows()) {
                    QStringList cells;
                    for (const auto& v : row) cells << sqlToText(v);
                    out << t + QLatin1Char(':') + cells.join(QLatin1Char('|'));
                }
            }
            return out.join(QLatin1Char('\n'));
        });
    }
    // Reduces records to their ids, so list order can be compared in one expectation.
    static QStringList ids(const std::vector<ProductBatchRecord>& batches) {
        QStringList out;
        for (const auto& b : batches) out << b.id;
        return out;
    }
};

}  // namespace

// With now at 08:00, the day count compares calendar dates, not elapsed hours. An expiry at 23:59
// today is 0 days and already expired, while 00:01 tomorrow is 1 day and critical, though only 16
// hours away. The cases fix the bands: 0 or less is expired, 1 to 30 is critical, 31 to 90 is near
// expiry, and 91 or more is safe.
TEST(ProductBatchRecordTest, DaysAndStatusCountLocalCalendarDates) {
    const QDateTime now = localAt(2026, 5, 4, 8);
    struct Case {
        QDateTime expiry;
        qint64 days;
        BatchExpiryStatus status;
    };
    const Case cases[] = {
        {localAt(2026, 5, 4, 0, 0), 0, BatchExpiryStatus::expired},
        {localAt(2026, 5, 4, 23, 59), 0, BatchExpiryStatus::expired},
        {localAt(2026, 5, 3, 23, 59), -1, BatchExpiryStatus::expired},
        {localAt(2026, 5, 5, 0, 1), 1, BatchExpiryStatus::critical},
        {localAt(2026, 6, 3), 30, BatchExpiryStatus::critical},
        {localAt(2026, 6, 4), 31, BatchExpiryStatus::nearExpiry},
        {localAt(2026, 8, 2), 90, BatchExpiryStatus::nearExpiry},
        {localAt(2026, 8, 3), 91, BatchExpiryStatus::safe},
    };
    for (const Case& c : cases) {
        const ProductBatchRecord batch{.expiryDate = c.expiry};
        EXPECT_EQ(batch.daysUntilExpiry(now), c.days) << c.expiry.toString().toStdString();
        EXPECT_EQ(batch.status(now), c.status) << c.expiry.toString().toStdString();
    }
    // A stored expiry comes back as whole seconds in local time and counts the same.
    const ProductBatchRecord stored{
        .expiryDate = fromStoredSeconds(toStoredSeconds(localAt(2026, 5, 4, 23, 59)))};
    // The round trip through stored seconds must not move 23:59 onto the next date.
    EXPECT_EQ(stored.daysUntilExpiry(now), 0);
}

TEST(ProductBatchRecordTest, DaylightSavingChangeDoesNotLoseADay) {
    // TZ is saved so it can be restored. tzset makes the C library re-read TZ, so local-time
    // conversions follow the London rules for this test only.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/London");
    tzset();
    // Clocks go forward on 29 March 2026: the two midnights are 47 hours apart.
    const ProductBatchRecord batch{.expiryDate = localAt(2026, 3, 30)};
    // From noon on 28 March to 30 March is two calendar days. Dividing the 47 hours between the
    // two midnights by 24 would give 1.
    const qint64 days = batch.daysUntilExpiry(localAt(2026, 3, 28, 12));
    // The environment is restored before the expectation, so later tests run in the original zone
    // whatever the result.
    qputenv("TZ", saved);
    tzset();
    EXPECT_EQ(days, 2);
}

// The expected order is by expiry time, then by creation. "morning" expires at 07:00 on 1 June,
// ahead of "first" and "second" at 09:00. Those two share an expiry, so "first" (created at 1000)
// precedes "second" (created at 2000).
TEST_F(BatchRepositoryTest, ListsEarliestExpiryFirstWithNamesAndSkipsOrphans) {
    const QDateTime june = localAt(2026, 6, 1, 9);
    addBatch(QStringLiteral("late"), QStringLiteral("milk"), 5, localAt(2026, 7, 1));
    addBatch(QStringLiteral("second"), QStringLiteral("milk"), 5, june, 2'000);
    addBatch(QStringLiteral("first"), QStringLiteral("milk"), 5, june, 1'000,
             QStringLiteral("sup-1"));
    addBatch(QStringLiteral("morning"), QStringLiteral("bread"), 0, localAt(2026, 6, 1, 7), 9'000);
    addBatch(QStringLiteral("unknown-supplier"), QStringLiteral("bread"), 2, localAt(2026, 9, 1),
             1'000, QStringLiteral("sup-gone"));

    const auto all = awaitFirst(repo.watchBatches(false));
    EXPECT_EQ(ids(all), (QStringList{"morning", "first", "second", "late", "unknown-supplier"}));
    EXPECT_EQ(all[1].productName, "Milk 1L");
    EXPECT_EQ(all[1].categoryName, QStringLiteral("Dairy"));
    EXPECT_EQ(all[1].supplierName, QStringLiteral("Fresh Farms"));
    // A supplier id with no matching supplier row yields no supplier name, but the batch is still
    // listed.
    EXPECT_EQ(all[4].supplierName, std::nullopt);

    // Passing true drops batches with no units left, so "morning", with 0 remaining, disappears.
    const auto active = awaitFirst(repo.watchBatches(true));
    EXPECT_EQ(ids(active), (QStringList{"first", "second", "late", "unknown-supplier"}));
    EXPECT_EQ(ids(await(repo.getBatchesForProduct(QStringLiteral("milk")))),
              (QStringList{"first", "second", "late"}));

    // A batch whose product row is gone is listed nowhere.
    store.sync([](Conn& c) {
        // Foreign keys are switched off only so the row can point at a product that does not
        // exist. Without this the update would be refused.
        c.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        c.execute(
            QStringLiteral("UPDATE product_batches SET product_id = 'gone' WHERE id = 'late'"));
    });
    EXPECT_EQ(ids(awaitFirst(repo.watchBatches(false))),
              (QStringList{"morning", "first", "second", "unknown-supplier"}));
    EXPECT_EQ(ids(await(repo.getBatchesForProduct(QStringLiteral("gone")))), QStringList{});
}

// "a" expires first, so it is emptied (4) before "b" gives the other 6 of its 10, leaving 4.
// Asking bread for 5 when only 3 exist takes the 3 without failing. Asking for 0 draws nothing and
// returns an empty list.
TEST_F(BatchRepositoryTest, DrawsDownEarliestExpiryFirstAndTakesWhatThereIs) {
    addBatch(QStringLiteral("b"), QStringLiteral("milk"), 10, localAt(2026, 6, 10));
    addBatch(QStringLiteral("a"), QStringLiteral("milk"), 4, localAt(2026, 6, 1));
    const BatchRepository::Drawn drawn = await(repo.depleteBatchStock(QStringLiteral("milk"), 10));
    EXPECT_EQ(drawn, (BatchRepository::Drawn{{"a", 4}, {"b", 6}}));
    EXPECT_EQ(remaining(QStringLiteral("a")), 0);
    EXPECT_EQ(remaining(QStringLiteral("b")), 4);

    addBatch(QStringLiteral("c"), QStringLiteral("bread"), 3, localAt(2026, 6, 1));
    EXPECT_EQ(await(repo.depleteBatchStock(QStringLiteral("bread"), 5)),
              (BatchRepository::Drawn{{"c", 3}}));
    EXPECT_TRUE(await(repo.depleteBatchStock(QStringLiteral("milk"), 0)).empty());
    EXPECT_EQ(remaining(QStringLiteral("b")), 4);
    // Checks that no row in the store refers to a missing row after the draw-down.
    expectNoDanglingReferences(store.db());
}

// Only batches with units left are counted, so "empty-expired" adds nothing. Values are remaining
// units times cost: expired is 3 × 250 = 750 and critical is 2 × 333 = 666. Near-expiry and safe
// batches add to counts only. An expiry at 23:59 today already counts as expired.
TEST_F(BatchRepositoryTest, AuditCountsOnlyBatchesWithUnitsLeft) {
    addBatch(QStringLiteral("expired"), QStringLiteral("milk"), 3, localAt(2026, 5, 4, 23, 59),
             1'000, std::nullopt, 250);
    addBatch(QStringLiteral("empty-expired"), QStringLiteral("milk"), 0, localAt(2026, 1, 1));
    addBatch(QStringLiteral("critical"), QStringLiteral("milk"), 2, localAt(2026, 5, 20), 1'000,
             std::nullopt, 333);
    addBatch(QStringLiteral("near"), QStringLiteral("bread"), 7, localAt(2026, 7, 1));
    addBatch(QStringLiteral("safe"), QStringLiteral("bread"), 1, localAt(2027, 1, 1));
    const BatchExpiryAuditSummary summary = await(repo.getExpiryAuditSummary());
    EXPECT_EQ(summary, (BatchExpiryAuditSummary{.expiredCount = 1,
                                                .criticalCount = 1,
                                                .nearExpiryCount = 1,
                                                .safeCount = 1,
                                                .expiredValueKobo = 750,
                                                .criticalValueKobo = 666}));
}

TEST_F(BatchRepositoryTest, NewBatchWithItsEventLeavesStockAlone) {
    // Pins the clock to 07:00 UTC shown in local time. The golden payload depends on this instant
    // and on the id "batch-0001".
    clock->set(QDateTime(QDate(2026, 5, 4), QTime(7, 0), Qt::UTC).toLocalTime());
    const qint64 stockBefore =
        store.sync([](Conn& c) { return StockQueries::stockOnHand(c, QStringLiteral("milk")); });
    const ProductBatchRecord batch =
        await(repo.createBatch({.productId = QStringLiteral("milk"),
                                .batchNumber = QStringLiteral("  LOT-7 "),
                                .quantity = 24,
                                .costPriceKobo = 45'000,
                                .expiryDate = QDateTime(QDate(2026, 6, 30), QTime(18, 30)),
                                .supplierId = QStringLiteral("sup-1")}));
    // The batch number comes back trimmed. The record returned from creation carries the product
    // name but, as the test expects, no supplier name.
    EXPECT_EQ(batch.id, "batch-0001");
    EXPECT_EQ(batch.batchNumber, "LOT-7");
    EXPECT_EQ(batch.productName, "Milk 1L");
    EXPECT_EQ(batch.quantityReceived, 24);
    EXPECT_EQ(batch.quantityRemaining, 24);
    EXPECT_EQ(batch.supplierName, std::nullopt);

    const ProductBatche row =
        store.sync([](Conn& c) { return c.getById<ProductBatche>(QStringLiteral("batch-0001")); });
    EXPECT_EQ(row.receivedAt, row.createdAt);
    EXPECT_EQ(row.purchaseOrderId, std::nullopt);
    // Creating a batch writes no stock movement, so stock on hand does not change.
    EXPECT_EQ(
        store.sync([](Conn& c) { return StockQueries::stockOnHand(c, QStringLiteral("milk")); }),
        stockBefore);
    // Exactly one outbox event of type "batch.created" is expected, keyed by the new batch's id.
    const SyncOutboxData event = store.sync([](Conn& c) {
        return c.single<SyncOutboxData>(QStringLiteral("WHERE event_type = 'batch.created'"));
    });
    EXPECT_EQ(event.aggregateId, "batch-0001");
    EXPECT_EQ(event.payloadJson, golden(QStringLiteral("batch_created.json")));
    expectNoDanglingReferences(store.db());
}

TEST_F(BatchRepositoryTest, NewBatchIsStoredWithItsEventOrNotAtAll) {
    // The event's id is already taken: the batch must not stay behind without its event.
    store.sync([](Conn& c) {
        // Occupies the outbox id "taken" before the repository runs.
        SyncOutboxStore::append(c, QStringLiteral("taken"), QStringLiteral("other"),
                                QStringLiteral("x"), nlohmann::ordered_json::object(),
                                QDateTime::fromSecsSinceEpoch(0));
    });
    // The first id goes to the batch and the second to its event. The event's insert therefore
    // collides with the existing row.
    BatchRepository clashing(
        store.db(), std::make_unique<ScriptedIds>(QStringList{"new-batch", "taken"}), clock);
    const CreateBatchCommand command{.productId = QStringLiteral("milk"),
                                     .batchNumber = QStringLiteral("L1"),
                                     .quantity = 5,
                                     .expiryDate = localAt(2026, 6, 1)};
    // Only the failure matters here. The row count below then shows that the batch insert was
    // undone together with the failed event.
    EXPECT_FALSE(failureText([&] { return clashing.createBatch(command); }).isEmpty());
    // Nor can a batch be stored for a product that does not exist.
    CreateBatchCommand orphan = command;
    orphan.productId = QStringLiteral("no-such-product");
    // A missing product makes creation fail with this text, and nothing is stored.
    EXPECT_EQ(failureText([&] { return repo.createBatch(orphan); }), "Bad state: No element");
    EXPECT_EQ(countRows(store, QStringLiteral("product_batches")), 0);
    expectNoDanglingReferences(store.db());
}

TEST_F(BatchRepositoryTest, WriteOffTakesUnitsAndRecordsWhy) {
    // Uses the same fixed instant as the creation test, because the write-off payload is also
    // compared to a golden file.
    clock->set(QDateTime(QDate(2026, 5, 4), QTime(7, 0), Qt::UTC).toLocalTime());
    // The batch has 8 units and expired on 1 May, three days before the clock.
    addBatch(QStringLiteral("batch-0001"), QStringLiteral("milk"), 8, localAt(2026, 5, 1));
    store.sync([](Conn& c) {
        c.execute(QStringLiteral("UPDATE product_batches SET batch_number = 'LOT-7'"));
    });
    WriteOffBatchCommand command{.batchId = QStringLiteral("batch-0001"),
                                 .productId = QStringLiteral("milk"),
                                 .productName = QStringLiteral("Milk 1L"),
                                 .quantityWrittenOff = 9,
                                 .reason = QStringLiteral("Expired on shelf"),
                                 .authorizedBy = QStringLiteral("Ada Obi")};
    // Both refusals below are checked against this snapshot to prove they wrote nothing.
    const QString before = tablesSnapshot();
    // Asking for one unit more than remains is refused. The message gives both the requested and
    // the available count.
    EXPECT_EQ(failureText([&] { return repo.writeOffExpiredBatch(command); }),
              "Invalid argument(s): Cannot write off 9 units. Only 8 units remaining in batch.");
    command.batchId = QStringLiteral("nope");
    EXPECT_EQ(failureText([&] { return repo.writeOffExpiredBatch(command); }),
              "Bad state: Batch nope not found.");
    EXPECT_EQ(tablesSnapshot(), before);

    command.batchId = QStringLiteral("batch-0001");
    command.quantityWrittenOff = 8;
    // Writing off exactly what remains succeeds and leaves 0.
    await(repo.writeOffExpiredBatch(command));
    EXPECT_EQ(remaining(QStringLiteral("batch-0001")), 0);
    // The write-off produces one OUT movement with a negative delta, referencing the batch. Its
    // reason joins the batch number, the given reason and the authoriser in a fixed format.
    const StockMovement movement = store.sync([](Conn& c) { return c.single<StockMovement>(); });
    EXPECT_EQ(movement.movementType, "OUT");
    EXPECT_EQ(movement.quantityDelta, -8);
    EXPECT_EQ(movement.referenceType, "EXPIRED_WRITE_OFF");
    EXPECT_EQ(movement.referenceId, "batch-0001");
    EXPECT_EQ(
        movement.reason,
        QStringLiteral("Expired Stock Write-off: Batch LOT-7 - Expired on shelf (Auth: Ada Obi)"));
    // The outbox event's payload must match the golden write-off JSON.
    const SyncOutboxData event = store.sync([](Conn& c) { return c.single<SyncOutboxData>(); });
    EXPECT_EQ(event.eventType, "batch.write_off");
    EXPECT_EQ(event.payloadJson, golden(QStringLiteral("batch_write_off.json")));
    expectNoDanglingReferences(store.db());
}

// A refusing access guard stops both creating and writing off before any check or write. The
// snapshot stays equal and both calls report the same access message.
TEST_F(BatchRepositoryTest, RefusingGuardWritesNothing) {
    addBatch(QStringLiteral("a"), QStringLiteral("milk"), 8, localAt(2026, 5, 1));
    repo.accessGuard = refusingGuard;
    const QString before = tablesSnapshot();
    EXPECT_EQ(failureText([&] {
                  return repo.createBatch({.productId = QStringLiteral("milk"),
                                           .batchNumber = QStringLiteral("L"),
                                           .quantity = 1,
                                           .expiryDate = localAt(2026, 6, 1)});
              }),
              "Bad state: Access denied: Product catalogue");
    EXPECT_EQ(failureText([&] {
                  return repo.writeOffExpiredBatch({.batchId = QStringLiteral("a"),
                                                    .productId = QStringLiteral("milk"),
                                                    .quantityWrittenOff = 1});
              }),
              "Bad state: Access denied: Product catalogue");
    EXPECT_EQ(tablesSnapshot(), before);
}
