/*
 * Tests the sync outbox on a test database. Events are appended with a compact JSON payload and
 * start unacknowledged with no attempts. pending() returns unacknowledged rows oldest first, fifty
 * at most. A push marks the listed ids acknowledged, and attempts are counted on the rest.
 * watchRecent streams the twenty-five newest rows and emits again after each change.
 */
#include "core/database/sync_outbox_store.h"
#include "core/database/collect_stream.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;

namespace {

const QDateTime kStart(QDate(2026, 2, 1), QTime(8, 0), QTimeZone::utc());

// Each event gets the same payload and an aggregate id of "agg-" plus its id, so rows differ only
// in id, time and type.
void appendEvent(Conn& c, const QString& id, const QDateTime& createdAt,
                 const QString& type = QStringLiteral("sale.created")) {
    nlohmann::ordered_json payload;
    payload["saleId"] = id.toStdString();
    payload["totalKobo"] = 1000;
    SyncOutboxStore::append(c, id, type, QStringLiteral("agg-") + id, payload, createdAt);
}

QStringList idsOf(const std::vector<SyncOutboxData>& rows) {
    QStringList ids;
    for (const auto& r : rows) ids << r.id;
    return ids;
}

}  // namespace

TEST(SyncOutboxStoreTest, ANewRowIsPendingWithNoAttemptsAndCompactPayload) {
    TestStore store;
    store.sync([](Conn& c) { appendEvent(c, "e1", kStart); });
    const SyncOutboxData row =
        store.sync([](Conn& c) { return c.getById<SyncOutboxData>(QStringLiteral("e1")); });
    EXPECT_EQ(row.eventType, "sale.created");
    EXPECT_EQ(row.aggregateId, "agg-e1");
    // ordered_json keeps the insertion order of keys and the stored text has no spaces.
    EXPECT_EQ(row.payloadJson, R"({"saleId":"e1","totalKobo":1000})");
    EXPECT_EQ(row.createdAt, kStart);
    EXPECT_FALSE(row.acknowledgedAt.has_value());
    EXPECT_EQ(row.attemptCount, 0);
    // The envelope leaves both delivery slots absent so the column defaults apply.
    const auto envelope = SyncOutboxStore::envelope("e2", "x", "y", "{}", kStart);
    EXPECT_FALSE(envelope.acknowledgedAt.isPresent());
    EXPECT_FALSE(envelope.attemptCount.isPresent());
}

TEST(SyncOutboxStoreTest, PendingIsOldestFirstAtMostFiftyAndSkipsDelivered) {
    TestStore store;
    store.sync([](Conn& c) {
        // Inserted out of time order; e-same-1 and e-same-2 share a second.
        appendEvent(c, "e-late", kStart.addSecs(120));
        appendEvent(c, "e-same-1", kStart.addSecs(60));
        appendEvent(c, "e-same-2", kStart.addSecs(60));
        appendEvent(c, "e-first", kStart);
        // Older than every other row but acknowledged, so it must be left out of pending.
        appendEvent(c, "e-done", kStart.addSecs(-60));
        SyncOutboxStore::markAcknowledged(c, {QStringLiteral("e-done")}, kStart);
    });
    SyncOutboxStore outbox(store.db());
    EXPECT_EQ(idsOf(await(outbox.pending())),
              (QStringList{"e-first", "e-same-1", "e-same-2", "e-late"}));

    store.sync([](Conn& c) {
        for (int i = 0; i < 60; ++i)
            appendEvent(c, QStringLiteral("bulk-%1").arg(i), kStart.addSecs(3600 + i));
    });
    const auto batch = await(outbox.pending());
    // The four earlier pending rows plus bulk-0 through bulk-45 make fifty; bulk-46 to bulk-59
    // wait for a later batch.
    ASSERT_EQ(batch.size(), 50u);
    EXPECT_EQ(batch.front().id, "e-first");
    EXPECT_EQ(batch.back().id, "bulk-45");
}

TEST(SyncOutboxStoreTest, APushAcknowledgesListedRowsAndCountsAttemptsOnTheRest) {
    TestStore store;
    store.sync([](Conn& c) {
        appendEvent(c, "e1", kStart);
        appendEvent(c, "e2", kStart.addSecs(1));
        appendEvent(c, "e3", kStart.addSecs(2));
    });
    SyncOutboxStore outbox(store.db());
    const QDateTime pushedAt = kStart.addSecs(30);

    // The push answers with only e1 among the acknowledged ids.
    const auto sent = await(outbox.pending());
    // "unknown-id" matches no row, so the returned count of changed rows is 1, not 2.
    EXPECT_EQ(await(outbox.markAcknowledged({"e1", "unknown-id"}, pushedAt)), 1);
    // e2 and e3 each get one attempt here and a second in the failed push below, ending at 2; e1
    // stays at 0.
    for (const auto& row : sent)
        if (row.id != "e1") await(outbox.countAttempt(row));
    // Then a push of the remaining two fails outright.
    for (const auto& row : await(outbox.pending())) await(outbox.countAttempt(row));

    const auto rows =
        store.sync([](Conn& c) { return c.select<SyncOutboxData>(QStringLiteral("ORDER BY id")); });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].acknowledgedAt, std::optional<QDateTime>(pushedAt));
    EXPECT_EQ(rows[0].attemptCount, 0);
    for (int i : {1, 2}) {
        EXPECT_FALSE(rows[i].acknowledgedAt.has_value());
        EXPECT_EQ(rows[i].attemptCount, 2);
    }
    // Two rows are pending and one is acknowledged, the same order the large-set test uses.
    EXPECT_EQ(await(outbox.counts()), (OutboxCounts{2, 1}));
    EXPECT_EQ(idsOf(await(outbox.pending())), (QStringList{"e2", "e3"}));
}

TEST(SyncOutboxStoreTest, AcknowledgesLargeIdSetsInFull) {
    TestStore store;
    QStringList ids;
    // 1203 ids is more than 999, SQLite's older default limit on parameters in one statement; the
    // count of 1203 shows every id was applied.
    for (int i = 0; i < 1203; ++i) ids << QStringLiteral("e%1").arg(i);
    await(store.db().transaction([ids](Conn& c) {
        for (const QString& id : ids) appendEvent(c, id, kStart);
        // One extra row outside the list shows that acknowledging does not spill over onto other
        // rows.
        appendEvent(c, "left-pending", kStart);
    }));
    SyncOutboxStore outbox(store.db());
    EXPECT_EQ(await(outbox.markAcknowledged(ids, kStart)), 1203);
    EXPECT_EQ(await(outbox.counts()), (OutboxCounts{1, 1203}));
}

TEST(SyncOutboxStoreTest, FindsAnyProductUpsertedRowAcknowledgedOrNot) {
    TestStore store;
    SyncOutboxStore outbox(store.db());
    // Matching is case-sensitive: an upper-case type does not count, while a lower-case one does
    // even after it is acknowledged.
    EXPECT_FALSE(await(outbox.hasProductUpserted()));
    store.sync([](Conn& c) {
        appendEvent(c, "e1", kStart, "sale.created");
        appendEvent(c, "e2", kStart, "PRODUCT.UPSERTED");
    });
    EXPECT_FALSE(await(outbox.hasProductUpserted()));
    store.sync([](Conn& c) {
        appendEvent(c, "e3", kStart, "product.upserted");
        SyncOutboxStore::markAcknowledged(c, {QStringLiteral("e3")}, kStart);
    });
    EXPECT_TRUE(await(outbox.hasProductUpserted()));
}

TEST(SyncOutboxStoreTest, LiveMonitorShowsTheTwentyFiveNewest) {
    TestStore store;
    await(store.db().transaction([](Conn& c) {
        // Ids are padded to two digits; of the 30 rows the newest 25 are e29 down to e05, newest
        // first.
        for (int i = 0; i < 30; ++i)
            appendEvent(c, QStringLiteral("e%1").arg(i, 2, 10, QLatin1Char('0')),
                        kStart.addSecs(i));
    }));
    CollectStream<std::vector<SyncOutboxData>> live(SyncOutboxStore(store.db()).watchRecent());
    const auto first = live.waitFor(1).back();
    ASSERT_EQ(first.size(), 25u);
    EXPECT_EQ(first.front().id, "e29");
    EXPECT_EQ(first.back().id, "e05");

    store.sync([](Conn& c) {
        // Only attemptCount is set, so the update touches that one column; the stream must emit a
        // second list in which e29 is still first and shows the count.
        SyncOutboxCompanion attempt;
        attempt.attemptCount = qint64{1};
        c.updateById(attempt, QStringLiteral("e29"));
    });
    EXPECT_EQ(live.waitFor(2).back().front().attemptCount, 1);
}
