/*
 * Drives SyncService end to end against a FakeCloudServer over real HTTP, with a TestStore
 * database, a FakeTimerFactory clock and timers, and sequence-generated ids. A test seeds products
 * or outbox rows, links the device, calls start() and then runs syncs with runOnce() or by
 * advancing the fake timers. It then checks the requests the server received, the outbox and
 * product rows, the stored pull cursor and the status snapshots the service published. Replies
 * queued with server.enqueue are consumed in request order: the push comes first when there is
 * something to send, then the pull pages.
 */
#include "core/sync/sync_service.h"
#include "core/database/collect_stream.h"
#include "core/database/product_change_recorder.h"
#include "core/database/sync_outbox_store.h"
#include "core/platform/sodium_data_protection.h"
#include "core/sync/cloud_link_repository.h"
#include "core/sync/http_sync_client.h"
#include "fake_cloud/fake_cloud_server.h"
#include "support/query_plan.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTimeZone>

using namespace quillo;
using namespace quillo::test;
using Reply = FakeCloudServer::Reply;
using Mode = FakeCloudServer::Mode;
using S = SyncConnectionStatus;
using json = nlohmann::ordered_json;

namespace {

// Per-phase timeout given to every HttpSyncClient, so a server in Mode::Hang ends the run with a
// timeout after 300 ms instead of stalling the test.
constexpr std::chrono::milliseconds kSyncShortTimeout{300};
// Saved with the link and expected back as deviceHardwareId in the push body.
const QString kHardwareId = QStringLiteral("HW-TILL-07");

// Zero-pads to four digits, so productId(7) is "p-0007" and productId(1000) is "p-1000". Text
// order then matches numeric order, which the sorted stock-levels check relies on with 1,001
// products.
QString productId(int i) {
    return QStringLiteral("p-%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Throws if the body is not valid JSON, which fails the calling test.
json parse(const QByteArray& body) {
    return json::parse(body.toStdString());
}

// Forces success to true and wraps the body in a 200 reply; used for push and pull answers alike.
Reply page(json body) {
    body["success"] = true;
    return Reply::json(200, body);
}

class SyncServiceTest : public ::testing::Test {
protected:
    // The server must be listening before link() reads its base URL.
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    void TearDown() override {
        // The service goes first, and its posted events are then drained while the store, server
        // and protection it uses are still members that have not been destroyed.
        sync.reset();
        drainPostedEvents();
    }

    // The service as the till makes it, with a fake clock and timers and a client that gives up
    // quickly on a silent cloud.
    SyncService& start(std::optional<QString> installed = QStringLiteral("1.0.1")) {
        // appVersion in the client settings is fixed at 1.0.1 whatever `installed` is; only
        // `installed` feeds the version-notice comparison.
        sync = std::make_unique<SyncService>(
            store.db(), protection,
            SyncService::Dependencies{
                .ids = std::make_unique<SequenceIdGenerator>(QStringLiteral("q-")),
                .clock = timers->clock(),
                .timers = timers,
                .clients = [](const CloudLink& link) -> std::unique_ptr<SyncClient> {
                    // A fresh client per CloudLink, built from that link's URL, device token and
                    // hardware id.
                    return std::make_unique<HttpSyncClient>(
                        HttpSyncClient::Settings{.baseUrl = link.apiBaseUrl,
                                                 .deviceToken = link.deviceToken,
                                                 .hardwareId = link.hardwareId,
                                                 .appVersion = QStringLiteral("1.0.1"),
                                                 .phaseTimeout = kSyncShortTimeout});
                },
                .installedVersion = std::move(installed)});
        // Subscribed right after construction so that no snapshot is missed.
        status.emplace(sync->watchSyncStatus());
        // The start-up count first, so that every later snapshot belongs to a run.
        status->waitFor(1);
        return *sync;
    }

    // Stores the server URL, a token and kHardwareId through the same protection the service uses.
    // Every linked test calls it before start().
    void link() {
        CloudLinkRepository links(store.db(), protection);
        await(links.save(server.baseUrl(), QStringLiteral("dtk-secret-77"), kHardwareId));
    }

    // Awaits a single syncNow() to completion on the test's event loop.
    SyncPushResult runOnce() { return await(sync->syncNow()); }

    // Products p-0000... with `stock` units each; every `inactiveEvery`-th one switched off.
    void addProducts(int count, qint64 stock = 0, int inactiveEvery = 0) {
        // All products, flags and opening movements go in one transaction.
        write([count, stock, inactiveEvery](Conn& c) {
            const QDateTime at(QDate(2026, 1, 2), QTime(9, 0));
            for (int i = 0; i < count; ++i) {
                c.insert(ProductsCompanion::insert({.id = productId(i),
                                                    .name = QStringLiteral("Product %1").arg(i),
                                                    .costPriceKobo = 700,
                                                    .sellingPriceKobo = 1'000,
                                                    .createdAt = at,
                                                    .updatedAt = at}));
                // With inactiveEvery = 2 and four products, i = 0 and i = 2 pass the test, so
                // p-0000 and p-0002 are switched off. A zero value switches none off.
                if (inactiveEvery > 0 && i % inactiveEvery == 0) {
                    ProductsCompanion off;
                    off.isActive = false;
                    c.updateById(off, productId(i));
                }
                // The stock comes from one IN movement with id open-i; zero stock adds no movement
                // at all.
                if (stock != 0) moveStock(c, productId(i), stock, QStringLiteral("open-%1").arg(i));
            }
        });
    }
    // The sign of delta picks OUT or IN, and quantityDelta keeps the sign. occurredAt uses the
    // real clock, not the fake one.
    static void moveStock(Conn& c, const QString& product, qint64 delta, const QString& id) {
        c.insert(StockMovementsCompanion::insert({.id = id,
                                                  .productId = product,
                                                  .movementType = delta < 0 ? "OUT" : "IN",
                                                  .quantityDelta = delta,
                                                  .referenceType = "SALE",
                                                  .referenceId = QStringLiteral("sale-1"),
                                                  .occurredAt = QDateTime::currentDateTime()}));
    }
    // Rows evt-000..., three to a second, as a busy till writes them.
    void addOutboxRows(int count) {
        // Ids are padded to three digits (evt-007). createdAt adds i / 3 whole seconds, so evt-000
        // to evt-002 share 14:00:00 and evt-003 starts 14:00:01.
        write([count](Conn& c) {
            for (int i = 0; i < count; ++i)
                SyncOutboxStore::append(c, QStringLiteral("evt-%1").arg(i, 3, 10, QLatin1Char('0')),
                                        QStringLiteral("sale.created"), QStringLiteral("s"),
                                        json::object(),
                                        QDateTime(QDate(2026, 1, 31), QTime(14, 0)).addSecs(i / 3));
        });
    }

    // A row as a restored backup may bring it: its payload text stored as it is.
    void addRawOutboxRow(const QString& id, const QString& payload, const QDateTime& at) {
        // envelope() is inserted directly rather than through append(), so malformed or deeply
        // nested payload text reaches the table unchanged.
        write([=](Conn& c) {
            c.insert(SyncOutboxStore::envelope(id, QStringLiteral("sale.created"),
                                               QStringLiteral("s"), payload, at));
        });
    }
    // Returns the event ids of the push at index `request` among all recorded requests, in the
    // order they were sent.
    QStringList sentIds(std::size_t request) const {
        QStringList ids;
        const json body = parse(server.requests().at(request).body);
        for (const auto& event : body["events"])
            ids << QString::fromStdString(event["id"].get<std::string>());
        return ids;
    }

    template <typename F>
    void write(F fn) {
        // Blocks until the transaction has committed.
        await(store.db().transaction(std::move(fn)));
    }

    // Ordered by rowid, which is insertion order.
    std::vector<SyncOutboxData> outbox(const QString& eventType) {
        return store.sync([eventType](Conn& c) {
            return c.select<SyncOutboxData>(QStringLiteral("WHERE event_type = ? ORDER BY rowid"),
                                            {eventType});
        });
    }
    SyncOutboxData row(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<SyncOutboxData>(id); });
    }
    Product product(const QString& id) {
        return store.sync([id](Conn& c) { return c.getById<Product>(id); });
    }
    // The pull cursor is kept on the link row whose id is "default".
    std::optional<QString> storedCursor() {
        return store.sync([](Conn& c) { return c.getById<CloudLink>("default").pullCursor; });
    }
    // The snapshots published since the start-up count, once `n` have come.
    std::vector<SyncStatusSnapshot> published(std::size_t n) {
        // The stream holds the start-up snapshot plus every later one. Waiting for n + 1 and
        // dropping the first leaves the run snapshots, possibly more than n if more have arrived.
        const auto& all = status->waitFor(n + 1);
        return {all.begin() + 1, all.end()};
    }

    // Drained before the protection goes: its jobs read the link's token through it.
    TempFolder keys;
    SodiumDataProtection protection{keys.file(QStringLiteral("cfg/device.key"))};
    TestStore store;
    FakeCloudServer server;
    // Shared with the service, so advance() here fires the service's timers and moves its clock.
    std::shared_ptr<FakeTimerFactory> timers = std::make_shared<FakeTimerFactory>();
    std::unique_ptr<SyncService> sync;
    // Empty until start() subscribes.
    std::optional<CollectStream<SyncStatusSnapshot>> status;
};

}  // namespace

TEST_F(SyncServiceTest, WithoutALinkARunSendsAndQueuesNothing) {
    // Three products with stock 5 would give a backfill and stock levels if the device were
    // linked.
    addProducts(3, 5);
    start();
    EXPECT_EQ(status->values().front().status, S::notLinked);

    const SyncPushResult result = runOnce();
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.offline);
    EXPECT_EQ(result.message, SyncService::kNotLinkedMessage);

    // A refused run still publishes syncing, then notLinked twice, and ends with isSyncing false.
    const auto snapshots = published(3);
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0].status, S::syncing);
    EXPECT_TRUE(snapshots[0].isSyncing);
    EXPECT_EQ(snapshots[1].status, S::notLinked);
    EXPECT_EQ(snapshots[2].status, S::notLinked);
    EXPECT_FALSE(snapshots[2].isSyncing);
    EXPECT_TRUE(server.requests().empty());
    // No catalogue or stock rows are queued while unlinked.
    EXPECT_EQ(store.sync([](Conn& c) { return SyncOutboxStore::counts(c); }), OutboxCounts{});
}

TEST_F(SyncServiceTest, TheFirstLinkedRunQueuesTheWholeCatalogueOnce) {
    // Four products, and p-0000 and p-0002 are inactive.
    addProducts(4, 0, 2);
    link();
    start();

    EXPECT_TRUE(runOnce().success);
    const auto upserts = outbox(ProductChangeRecorder::kEventType);
    // One upsert per product, and rowid order follows productId order.
    ASSERT_EQ(upserts.size(), 4u) << "active and inactive products alike";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(upserts[std::size_t(i)].aggregateId, productId(i));
    // p-0000 is inactive, and its payload carries that.
    EXPECT_FALSE(parse(upserts[0].payloadJson.toUtf8())["isActive"].get<bool>());

    // A second run must not queue the catalogue again.
    EXPECT_TRUE(runOnce().success);
    EXPECT_EQ(outbox(ProductChangeRecorder::kEventType).size(), 4u);
    expectNoDanglingReferences(store.db());
}

TEST_F(SyncServiceTest, StockLevelsAreQueuedInRowsOf500OnlyWhenTheyChange) {
    // 1,001 products with 12 units each.
    addProducts(1'001, 12);
    link();
    start();

    runOnce();
    const auto first = outbox(SyncService::kStockLevelsEvent);
    // 1,001 levels split into rows of 500: 500 + 500 + 1.
    ASSERT_EQ(first.size(), 3u);
    const std::size_t sizes[] = {500, 500, 1};
    QStringList ids;
    for (std::size_t r = 0; r < 3; ++r) {
        const json payload = parse(first[r].payloadJson.toUtf8());
        EXPECT_EQ(payload["levels"].size(), sizes[r]);
        // Every row shares the first row's asOf and createdAt, so one snapshot is split across
        // rows.
        EXPECT_EQ(payload["asOf"], parse(first[0].payloadJson.toUtf8())["asOf"]) << "one asOf";
        EXPECT_EQ(first[r].createdAt, first[0].createdAt);
        EXPECT_EQ(first[r].aggregateId, QStringLiteral("stock"));
        for (const auto& level : payload["levels"])
            ids << QString::fromStdString(level["productId"].get<std::string>());
    }
    QStringList sorted = ids;
    sorted.sort();
    EXPECT_EQ(ids, sorted) << "product-id order";
    EXPECT_EQ(ids.size(), 1'001);

    // Unchanged levels queue no new row.
    runOnce();
    EXPECT_EQ(outbox(SyncService::kStockLevelsEvent).size(), 3u) << "nothing changed";

    // Sells 2 of p-0007 and 1 of p-0900.
    store.sync([](Conn& c) {
        moveStock(c, productId(7), -2, QStringLiteral("sold-1"));
        moveStock(c, productId(900), -1, QStringLiteral("sold-2"));
    });
    runOnce();
    const auto after = outbox(SyncService::kStockLevelsEvent);
    ASSERT_EQ(after.size(), 4u);
    // Only the two changed products appear: 12 − 2 = 10 and 12 − 1 = 11.
    EXPECT_EQ(parse(after[3].payloadJson.toUtf8())["levels"],
              json::parse(R"([{"productId":"p-0007","quantity":10},)"
                          R"({"productId":"p-0900","quantity":11}])"));
}

TEST_F(SyncServiceTest, AStockLevelsPayloadMatchesTheHandWrittenText) {
    store.sync([](Conn& c) {
        const QDateTime at(QDate(2026, 1, 2), QTime(9, 0));
        // Inserted out of order as b, a, c; prod-b gets no movement.
        for (const char* id : {"prod-b", "prod-a", "prod-c"})
            c.insert(ProductsCompanion::insert({.id = QString::fromLatin1(id),
                                                .name = QString::fromLatin1(id),
                                                .costPriceKobo = 1,
                                                .sellingPriceKobo = 2,
                                                .createdAt = at,
                                                .updatedAt = at}));
        moveStock(c, "prod-a", 24, "m-1");
        moveStock(c, "prod-c", -3, "m-2");
    });
    link();
    // Set before start() so the payload's time and the row's createdAt come from the fake clock.
    timers->clock()->set(QDateTime(QDate(2026, 1, 31), QTime(13, 5, 9, 120), QTimeZone::utc()));
    start();
    runOnce();

    // The payload must equal the stored text byte for byte, with only surrounding whitespace
    // trimmed from the file.
    QFile golden(QStringLiteral(QUILLO_TEST_DATA_DIR "/sync/stock_levels.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const auto rows = outbox(SyncService::kStockLevelsEvent);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].payloadJson.toUtf8(), golden.readAll().trimmed());
    // Compared in whole seconds, so the 120 ms in the clock does not affect the check.
    EXPECT_EQ(rows[0].createdAt.toSecsSinceEpoch(),
              QDateTime(QDate(2026, 1, 31), QTime(13, 5, 9), QTimeZone::utc()).toSecsSinceEpoch());
}

TEST_F(SyncServiceTest, OnlyPushedRowsTheCloudAcknowledgesLeaveTheQueue) {
    // 120 rows; a push carries the oldest 50.
    addOutboxRows(120);
    link();
    start();
    json acknowledged = json::array();
    for (int i = 0; i < 48; ++i)
        acknowledged.push_back(
            QStringLiteral("evt-%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    // evt-100 was not in this push: an acknowledgement cannot take it off the queue.
    acknowledged.push_back("evt-100");
    // The only reply queued; any later pull gets the server's default answer.
    server.enqueue(page({{"acknowledgedIds", acknowledged}}));

    const SyncPushResult result = runOnce();
    EXPECT_TRUE(result.success);

    ASSERT_GE(server.requests().size(), 1u);
    const json sent = parse(server.requests().front().body);
    EXPECT_EQ(sent["deviceHardwareId"], kHardwareId.toStdString());
    // The oldest 50 in createdAt order: evt-000 to evt-049.
    ASSERT_EQ(sent["events"].size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sent["events"][std::size_t(i)]["id"],
                  QStringLiteral("evt-%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());

    const QDateTime firstAck = row(QStringLiteral("evt-000")).acknowledgedAt.value_or(QDateTime());
    EXPECT_TRUE(firstAck.isValid());
    for (int i = 0; i < 120; ++i) {
        const SyncOutboxData r = row(QStringLiteral("evt-%1").arg(i, 3, 10, QLatin1Char('0')));
        SCOPED_TRACE(r.id.toStdString());
        // evt-000 to evt-047 are acknowledged with one timestamp and no attempt. evt-048 and
        // evt-049 were sent but not acknowledged, so each counts one attempt. evt-050 and after
        // were never sent.
        if (i < 48) {
            EXPECT_EQ(r.acknowledgedAt, firstAck) << "one instant for the whole push";
            EXPECT_EQ(r.attemptCount, 0);
        } else {
            EXPECT_EQ(r.acknowledgedAt, std::nullopt);
            EXPECT_EQ(r.attemptCount, i < 50 ? 1 : 0);
        }
    }
    const SyncStatusSnapshot last = published(3).back();
    EXPECT_EQ(last.status, S::pending);
    // 120 − 48 = 72 still pending.
    EXPECT_EQ(last.pending, 72);
    EXPECT_EQ(last.totalAcknowledged, 48);
    EXPECT_TRUE(last.lastSyncedAt.has_value());
}

TEST_F(SyncServiceTest, APushThatTimesOutCountsAnAttemptAndSkipsThePull) {
    addOutboxRows(60);
    link();
    start();
    // The push request gets no answer, so the client's phase timeout ends it.
    server.enqueue(Reply::of(Mode::Hang));

    const SyncPushResult result = runOnce();
    EXPECT_FALSE(result.success);
    // A timeout counts as offline, not as an error.
    EXPECT_TRUE(result.offline);
    EXPECT_EQ(result.message, QStringLiteral("Sync request timed out."));
    EXPECT_EQ(server.requests().size(), 1u) << "no pull after a failed push";
    for (const SyncOutboxData& r :
         store.sync([](Conn& c) { return SyncOutboxStore::pending(c, 60); }))
        EXPECT_EQ(r.attemptCount, r.id < QStringLiteral("evt-050") ? 1 : 0) << r.id.toStdString();
    const auto snapshots = published(3);
    EXPECT_EQ(snapshots.back().status, S::offline);
    // A failed push sets no lastSyncedAt.
    EXPECT_EQ(snapshots.back().lastSyncedAt, std::nullopt);
}

TEST_F(SyncServiceTest, ARunPullsAtMostTwentyPagesAndTheNextGoesOnFromTheStoredCursor) {
    link();
    start();
    // Every page says hasMore, with cursors c1 to c25.
    for (int i = 1; i <= 25; ++i)
        server.enqueue(page({{"hasMore", true}, {"nextSince", "c" + std::to_string(i)}}));

    EXPECT_TRUE(runOnce().success);
    // No products and no outbox rows, so there is nothing to push and each request is a pull.
    ASSERT_EQ(server.requests().size(), 20u) << "nothing to push: pulls only";
    EXPECT_EQ(server.requests()[0].target, "/api/v1/sync/pull");
    // The first pull has no since; each later one uses the cursor of the page before, so the 20th
    // sends c19.
    EXPECT_EQ(server.requests()[19].target, "/api/v1/sync/pull?since=c19");
    // The cursor from the 20th page is stored even though hasMore was still true.
    EXPECT_EQ(storedCursor(), QStringLiteral("c20"));

    EXPECT_TRUE(runOnce().success);
    EXPECT_EQ(server.requests()[20].target, "/api/v1/sync/pull?since=c20");
    // The second run picks up at c20, takes the five pages left (c21 to c25), and then asks once
    // more because page 25 still says hasMore: 20 + 5 + 1 = 26.
    EXPECT_EQ(server.requests().size(), 25u + 1u) << "the last page says there is more: one "
                                                     "more page with the default answer";
}

TEST_F(SyncServiceTest, PulledUpdatesChangeOnlyKnownProductsAndWhatTheyCarry) {
    // Two products, each with cost 700, price 1,000 and the name "Product i".
    addProducts(2);
    link();
    const QDateTime now(QDate(2026, 2, 3), QTime(10, 30), QTimeZone::utc());
    timers->clock()->set(now);
    start();
    // Two products means a backfill, so the first request is a push and this empty page answers
    // it.
    server.enqueue(page({}));  // the push of the backfill
    server.enqueue(page({{"productUpdates",
                          {{{"productId", "p-none"}, {"sellingPriceKobo", 5}},
                           {{"productId", "p-0000"}, {"sellingPriceKobo", 1250.9}},
                           {{"productId", "p-0001"},
                            {"sellingPriceKobo", 2000},
                            {"costPriceKobo", 1500},
                            {"name", "Sliced Bread"},
                            {"updatedAt", "2026-02-01T08:00:00Z"}}}}}));

    EXPECT_TRUE(runOnce().success);
    const Product partial = product(productId(0));
    // 1250.9 is stored as 1250; fields the update leaves out keep their values.
    EXPECT_EQ(partial.sellingPriceKobo, 1250);
    EXPECT_EQ(partial.costPriceKobo, 700);
    EXPECT_EQ(partial.name, QStringLiteral("Product 0"));
    // With no updatedAt in the update, the fake clock's time is used.
    EXPECT_EQ(partial.updatedAt, now);
    const Product full = product(productId(1));
    EXPECT_EQ(full.sellingPriceKobo, 2000);
    EXPECT_EQ(full.costPriceKobo, 1500);
    EXPECT_EQ(full.name, QStringLiteral("Sliced Bread"));
    EXPECT_EQ(full.updatedAt, QDateTime(QDate(2026, 2, 1), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(store.sync([](Conn& c) { return c.queryInteger("SELECT count(*) FROM products"); }),
              2);
    // Pulled changes queue no product events of their own.
    EXPECT_EQ(outbox(ProductChangeRecorder::kEventType).size(), 2u) << "the backfill's rows only";
}

TEST_F(SyncServiceTest, AMalformedUpdateFailsTheRunWithItsText) {
    link();
    start();
    // A numeric productId where text is expected.
    server.enqueue(page({{"productUpdates", {{{"productId", 42}, {"sellingPriceKobo", 5}}}}}));

    const SyncPushResult result = runOnce();
    EXPECT_FALSE(result.success);
    // A malformed page is an error, not offline.
    EXPECT_FALSE(result.offline);
    ASSERT_TRUE(result.message.has_value());
    // The run's message reaches staff (the monitor's bar): no kind, which the log keeps.
    EXPECT_EQ(*result.message, QStringLiteral("A product update's productId is not a text."));
    const auto snapshots = published(3);
    EXPECT_EQ(snapshots.back().status, S::error);
    EXPECT_FALSE(snapshots.back().isSyncing);
    // The failure still clears the running state.
    EXPECT_FALSE(sync->isRunning());
}

// The runs share one service, so each case starts from the notice the case before left.
TEST_F(SyncServiceTest, TheVersionNoticeIsKeptReplacedAndCleared) {
    const struct {
        const char* what;
        json page;
        std::optional<QString> version;
        std::optional<QString> url;
    } runs[] = {
        {"a newer version, trimmed",
         {{"latestAppVersion", " 1.2.0 "}, {"downloadUrl", "https://dl.test/q.exe"}},
         QStringLiteral("1.2.0"),
         QStringLiteral("https://dl.test/q.exe")},
        {"a page without a version keeps it", json::object(), QStringLiteral("1.2.0"),
         QStringLiteral("https://dl.test/q.exe")},
        {"a blank version keeps it",
         {{"latestAppVersion", "  "}},
         QStringLiteral("1.2.0"),
         QStringLiteral("https://dl.test/q.exe")},
        {"newer again, without an address",
         {{"latestAppVersion", "1.3"}},
         QStringLiteral("1.3"),
         std::nullopt},
        {"the installed version clears it",
         {{"latestAppVersion", "1.0.1"}},
         std::nullopt,
         std::nullopt},
        {"newer", {{"latestAppVersion", "2.0.0"}}, QStringLiteral("2.0.0"), std::nullopt},
        {"an older one clears it", {{"latestAppVersion", "0.9"}}, std::nullopt, std::nullopt},
    };
    link();
    start();
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        server.enqueue(page(run.page));
        runOnce();
        EXPECT_EQ(sync->latestAppVersion(), run.version);
        EXPECT_EQ(sync->downloadUrl(), run.url);
    }
    // Each of the seven runs publishes three snapshots, so 21 in all.
    const SyncStatusSnapshot last = published(3 * std::size(runs)).back();
    EXPECT_EQ(last.latestAppVersion, std::nullopt);

    // Without a readable installed version no notice is kept.
    sync.reset();
    start(std::nullopt);
    server.enqueue(page({{"latestAppVersion", "9.0"}}));
    runOnce();
    EXPECT_EQ(sync->latestAppVersion(), std::nullopt);
}

TEST_F(SyncServiceTest, RefusedRunsPublishNothing) {
    link();
    start();
    // Started but not awaited, so the next call finds it still running.
    QCoro::Task<SyncPushResult> first = sync->syncNow();
    const SyncPushResult busy = await(sync->syncNow());
    EXPECT_FALSE(busy.success);
    EXPECT_FALSE(busy.offline);
    EXPECT_EQ(busy.message, QStringLiteral("Sync is already in progress."));
    EXPECT_TRUE(await(std::move(first)).success);
    // The one run's snapshots, not counting the start-up one.
    const std::size_t afterOneRun = published(3).size();

    // Paused while idle, so it finishes at once.
    await(sync->pauseForMaintenance());
    const SyncPushResult paused = await(sync->syncNow());
    EXPECT_EQ(paused.message, QStringLiteral("Sync paused for local data maintenance."));
    EXPECT_FALSE(paused.offline);
    drainPostedEvents();
    // The +1 is the start-up snapshot, which published() skips; the two refusals added none.
    EXPECT_EQ(status->values().size(), afterOneRun + 1) << "only the one run's snapshots";
    // Only the first run's pull reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SyncServiceTest, APauseWaitsForTheRunAndTheTimerComesBackOnlyWithTheNextTick) {
    using namespace std::chrono_literals;
    link();
    start();
    // Starting the period runs nothing itself; the first run comes with the first 60-second tick.
    sync->startPeriodicSync();
    timers->advance(59s);
    EXPECT_FALSE(sync->isRunning()) << "no run at once, none before the minute";
    timers->advance(1s);
    ASSERT_TRUE(sync->isRunning()) << "the first tick";

    // Returned while the tick's run is still under way; it finishes only when that run ends.
    QFuture<void> pausing = sync->pauseForMaintenance();
    EXPECT_FALSE(pausing.isFinished()) << "the run is still going";
    await(pausing);
    EXPECT_FALSE(sync->isRunning());
    const std::size_t requests = server.requests().size();
    EXPECT_EQ(requests, 1u);

    // Five paused minutes would hold five ticks; none runs.
    timers->advance(5min);
    EXPECT_FALSE(sync->isRunning()) << "no ticks while paused";
    sync->resumeAfterMaintenance();
    EXPECT_FALSE(sync->isRunning()) << "resuming starts no run";
    // The period restarts from the resume: still nothing at 59 s.
    timers->advance(59s);
    EXPECT_FALSE(sync->isRunning());
    timers->advance(1s);
    EXPECT_TRUE(sync->isRunning()) << "the next tick";
    pumpUntil([&] { return !sync->isRunning(); });
    timers->advance(60s);
    // A later tick fires without a new startPeriodicSync().
    EXPECT_TRUE(sync->isRunning()) << "the period re-arms itself";
    pumpUntil([&] { return !sync->isRunning(); });
    // The run before the pause and the two runs after it.
    EXPECT_EQ(server.requests().size(), requests + 2);
}

// A restored backup can bring rows the push cannot send; each stays out of every push, so the
// events after it still leave, and the monitor counts it with its reason.
TEST_F(SyncServiceTest, AnEventThatCannotBeSentIsSetAsideAndTheRestGoOut) {
    const QDateTime early(QDate(2026, 1, 30), QTime(9, 0));
    // 100,000 opening brackets, then as many closing ones: valid JSON nested 100,000 levels deep.
    addRawOutboxRow(QStringLiteral("bad-deep"), QString(100'000, u'[') + QString(100'000, u']'),
                    early);
    // A payload cut off mid-object, so it does not parse.
    addRawOutboxRow(QStringLiteral("bad-torn"), QStringLiteral(R"({"total":)"), early.addSecs(1));
    // The three good rows are newer than both bad ones, so a push that stopped at the bad rows
    // would leave them behind.
    addOutboxRows(3);
    link();
    start();
    server.enqueue(page({{"acknowledgedIds", {"evt-000", "evt-001", "evt-002"}}}));

    const SyncPushResult result = runOnce();
    EXPECT_TRUE(result.success);
    ASSERT_GE(server.requests().size(), 1u);
    EXPECT_EQ(sentIds(0), (QStringList{"evt-000", "evt-001", "evt-002"}));
    for (const char* id : {"bad-deep", "bad-torn"}) {
        const SyncOutboxData r = row(QString::fromLatin1(id));
        EXPECT_EQ(r.acknowledgedAt, std::nullopt) << id;
        // Set-aside rows are neither acknowledged nor counted as attempts.
        EXPECT_EQ(r.attemptCount, 0) << id;
    }
    const SyncStatusSnapshot last = published(3).back();
    EXPECT_EQ(last.status, S::synced);
    // Set-aside rows count neither as pending nor as acknowledged.
    EXPECT_EQ(last.pending, 0);
    EXPECT_EQ(last.totalAcknowledged, 3);
    EXPECT_EQ(last.setAside, 2);
    // Two rows are set aside; the reason shown is the nesting one.
    EXPECT_EQ(last.setAsideReason,
              QStringLiteral("The event's data is nested deeper than 16 levels."));

    addRawOutboxRow(QStringLiteral("evt-next"), QStringLiteral("{}"),
                    QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    const std::size_t before = server.requests().size();
    runOnce();
    ASSERT_GT(server.requests().size(), before);
    EXPECT_EQ(sentIds(before), QStringList{"evt-next"}) << "the set-aside rows are not sent again";
    // published(6) spans both runs, three snapshots each.
    EXPECT_EQ(published(6).back().setAside, 2) << "and still shown";
}

// Set-aside rows are left out by the query itself, so their payloads are not read on every run;
// however many they are, their ids are one bound value.
TEST_F(SyncServiceTest, ThePendingQueryLeavesOutTheGivenIds) {
    addOutboxRows(60);
    QStringList leftOut;
    // evt-000 to evt-054 are left out, so only evt-055 to evt-059 remain.
    for (int i = 0; i < 55; ++i)
        leftOut << QStringLiteral("evt-%1").arg(i, 3, 10, QLatin1Char('0'));
    // 40,000 ids that match no row make the list long without changing the result.
    for (int i = 0; i < 40'000; ++i) leftOut << QStringLiteral("gone-%1").arg(i);
    const std::vector<SyncOutboxData> rows =
        store.sync([leftOut](Conn& c) { return SyncOutboxStore::pending(c, 3, leftOut); });
    QStringList ids;
    for (const SyncOutboxData& row : rows) ids << row.id;
    EXPECT_EQ(ids, (QStringList{"evt-055", "evt-056", "evt-057"}));
}

// A run follows every sale; what it reads of the outbox must not grow with the payloads the
// outbox holds, delivered or set aside.
TEST_F(SyncServiceTest, ARunFindsTheUndeliveredRowsThroughAnIndex) {
    // A torn payload, so the first run sets it aside before the measured run.
    addRawOutboxRow(QStringLiteral("bad-torn"), QStringLiteral(R"({"total":)"),
                    QDateTime(QDate(2026, 1, 30), QTime(9, 0)));
    addOutboxRows(3);
    link();
    start();
    runOnce();
    addRawOutboxRow(QStringLiteral("evt-next"), QStringLiteral("{}"),
                    QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    // Only the second run's statements are recorded, once a set-aside row exists.
    StatementLog log(store.db());
    log.start();
    runOnce();
    QStringList readsOfDelivery;
    // Keeps the SELECTs that filter or count by acknowledged_at.
    for (const QString& sql : log.stop())
        if (sql.contains(QStringLiteral("acknowledged_at")) &&
            sql.startsWith(QStringLiteral("SELECT")))
            readsOfDelivery << sql;
    ASSERT_GE(readsOfDelivery.size(), 2) << "the count and the oldest rows";
    for (const QString& sql : readsOfDelivery) {
        const QStringList plan = store.sync([sql](Conn& c) { return queryPlan(c, sql); });
        // Each plan step that reads sync_outbox must use an index, not scan the table.
        for (const QString& step : readsOf(plan, sql, QStringLiteral("sync_outbox")))
            EXPECT_FALSE(isWholeTableScan(step)) << sql.toStdString() << ": " << step.toStdString();
    }
}

TEST_F(SyncServiceTest, ManyUnsendableEventsHoldTheRestBackOnlyUntilSetAside) {
    const QDateTime early(QDate(2026, 1, 30), QTime(9, 0));
    // 60 unparsable rows, older than the one good row. Pushes carry 50 rows, so the oldest 50 are
    // all bad.
    for (int i = 0; i < 60; ++i)
        addRawOutboxRow(QStringLiteral("bad-%1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("not json"), early.addSecs(i));
    addOutboxRows(1);
    link();
    start();
    runOnce();
    runOnce();
    QStringList sent;
    // Only push requests are read; pulls carry no events.
    for (std::size_t i = 0; i < server.requests().size(); ++i)
        if (server.requests()[i].target.endsWith("/push")) sent << sentIds(i);
    // Over both runs, evt-000 is sent exactly once and no bad row is ever sent.
    EXPECT_EQ(sent, QStringList{"evt-000"});
}

TEST_F(SyncServiceTest, APullThatFailsAfterAPushKeepsTheAcknowledgementsAndReportsTheFailure) {
    addOutboxRows(3);
    link();
    start();
    server.enqueue(page({{"acknowledgedIds", {"evt-000", "evt-001", "evt-002"}}}));
    // The pull after the successful push fails with a server error.
    server.enqueue(Reply::json(500, {{"success", false}, {"message", "Pull is down."}}));

    const SyncPushResult result = runOnce();
    // The result reflects the push, whose acknowledgements stand.
    EXPECT_TRUE(result.success) << "the push's own result";
    EXPECT_EQ(result.acknowledgedIds, (QStringList{"evt-000", "evt-001", "evt-002"}));
    ASSERT_EQ(server.requests().size(), 2u);
    for (const char* id : {"evt-000", "evt-001", "evt-002"})
        EXPECT_TRUE(row(QString::fromLatin1(id)).acknowledgedAt.has_value()) << id;
    const SyncStatusSnapshot last = published(3).back();
    // The snapshot reports the failed pull as an error, while lastSyncedAt still records the push.
    EXPECT_EQ(last.status, S::error);
    EXPECT_EQ(last.pending, 0);
    EXPECT_EQ(last.totalAcknowledged, 3);
    EXPECT_TRUE(last.lastSyncedAt.has_value()) << "the push succeeded";
}

TEST_F(SyncServiceTest, ATickDuringARunStartsNoSecondRun) {
    using namespace std::chrono_literals;
    link();
    start();
    sync->startPeriodicSync();
    // The first tick starts a run, which waits on the cloud's answer.
    timers->advance(60s);
    ASSERT_TRUE(sync->isRunning());
    // This tick comes while that run is still going, so it is skipped.
    timers->advance(60s);  // the next tick, while the first run waits on the cloud
    pumpUntil([&] { return !sync->isRunning(); });
    drainPostedEvents();

    // No products and no rows, so the one run made a single pull.
    EXPECT_EQ(server.requests().size(), 1u) << "one run's pull";
    const auto& all = status->values();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const SyncStatusSnapshot& s) { return s.status == S::syncing; }),
              1);
    // A tick after the run ends starts a run as usual.
    timers->advance(60s);
    EXPECT_TRUE(sync->isRunning()) << "the ticks go on";
    pumpUntil([&] { return !sync->isRunning(); });
}
