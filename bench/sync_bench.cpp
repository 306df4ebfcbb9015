// The stock step of one sync run on the stocked store of 10,000 products and 500,000 stock
// movements (trade_store.h): the first run of a process, which queues every product's level in
// rows of 500, and a later run in which nothing changed. Each step runs in a transaction that is
// rolled back, so every iteration meets the same store. Then a whole run after a sale, with and
// without events set aside.

#include "core/database/conn.h"
#include "core/database/sync_outbox_store.h"
#include "core/domain/id_generator.h"
#include "core/platform/sodium_data_protection.h"
#include "core/sync/cloud_link_repository.h"
#include "core/sync/sync_service.h"
#include "peak_memory.h"
#include "support/await.h"
#include "support/temp_folder.h"
#include "trade_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace quillo;

namespace {

struct StockedStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
    std::optional<SyncService::QueuedLevels> levels;
};

StockedStore& stockedStore() {
    static std::unique_ptr<StockedStore> store;
    if (!store) {
        store = std::make_unique<StockedStore>();
        const bench::TradeSize size = bench::kTradeSizes[0];
        test::await(
            store->db->transaction([size](Conn& c) { bench::TradeWriter(c).write(size, false); }),
            600'000);
        UuidV7Generator ids;
        store->levels = test::await(store->db->run([&ids](Conn& c) {
            c.begin();
            std::optional<SyncService::QueuedLevels> levels;
            SyncService::queueStockLevels(c, ids, QDateTime::currentDateTimeUtc(), levels);
            c.rollback();
            return levels;
        }),
                                    600'000);
    }
    return *store;
}

void stockStep(benchmark::State& state, bool firstRun) {
    StockedStore& store = stockedStore();
    UuidV7Generator ids;
    const std::optional<SyncService::QueuedLevels> previous =
        firstRun ? std::nullopt : store.levels;
    std::size_t queuedRows = 0;
    for (auto _ : state) {
        queuedRows = test::await(store.db->run([&ids, &previous](Conn& c) {
            c.begin();
            std::optional<SyncService::QueuedLevels> last = previous;
            SyncService::queueStockLevels(c, ids, QDateTime::currentDateTimeUtc(), last);
            const qint64 rows = c.queryInteger(
                QStringLiteral("SELECT count(*) FROM sync_outbox WHERE event_type = ?"),
                {SyncService::kStockLevelsEvent});
            c.rollback();
            return std::size_t(rows);
        }));
    }
    state.counters["rows_queued"] = double(queuedRows);
    state.SetLabel("10000 products, 500000 movements");
}

void BM_SyncStockStepFirstRun(benchmark::State& state) {
    stockStep(state, true);
}
BENCHMARK(BM_SyncStockStepFirstRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SyncStockStepUnchanged(benchmark::State& state) {
    stockStep(state, false);
}
BENCHMARK(BM_SyncStockStepUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole sync run after a sale, against a cloud that takes every event at once: on a store
// whose outbox holds 500 events of 200 KB that the run sets aside (each nested past what an
// event may be), and on the same store without them. The set-aside events are never sent, so
// a run with them should cost about what a run without them costs.
class AcceptingCloud final : public SyncClient {
public:
    QCoro::Task<SyncPushResult> pushBatch(SyncBatchRequest request) override {
        SyncPushResult result;
        result.success = true;
        for (const SyncOutboxItem& event : request.events) result.acknowledgedIds << event.id;
        co_return result;
    }
    QCoro::Task<SyncPullResult> pullDownstreamUpdates(std::optional<QString>) override {
        SyncPullResult result;
        result.success = true;
        co_return result;
    }
};

constexpr int kSetAsideRows = 500;
constexpr int kSetAsidePayloadChars = 200'000;

void syncRunAfterASale(benchmark::State& state, bool withSetAside) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    SodiumDataProtection protection(folder.file(QStringLiteral("device.key")));
    test::await(CloudLinkRepository(*db, protection)
                    .save(QStringLiteral("http://127.0.0.1:9/api/v1"), QStringLiteral("token"),
                          QStringLiteral("HW-BENCH")));
    if (withSetAside) {
        const QString payload =
            QString(kSetAsidePayloadChars / 2, u'[') + QString(kSetAsidePayloadChars / 2, u']');
        test::await(db->transaction([&payload](Conn& c) {
            const QDateTime at(QDate(2026, 1, 2), QTime(9, 0));
            for (int i = 0; i < kSetAsideRows; ++i)
                c.insert(SyncOutboxStore::envelope(QStringLiteral("deep-%1").arg(i),
                                                   QStringLiteral("sale.created"),
                                                   QStringLiteral("s"), payload, at.addSecs(i)));
        }),
                    600'000);
    }
    SyncService sync(
        *db, protection,
        SyncService::Dependencies{.clients = [](const CloudLink&) -> std::unique_ptr<SyncClient> {
                                      return std::make_unique<AcceptingCloud>();
                                  },
                                  .installedVersion = QStringLiteral("1.0.1")});
    int sale = 0;
    const auto addSale = [&] {
        const QString id = QStringLiteral("sale-%1").arg(++sale);
        test::await(db->transaction([id](Conn& c) {
            SyncOutboxStore::append(c, id, QStringLiteral("sale.created"), id,
                                    nlohmann::ordered_json{{"total", 1000}},
                                    QDateTime::currentDateTimeUtc());
        }));
    };
    // A run sets at most one push's worth of them aside; the runs measured come after all are.
    for (int run = 0; run <= kSetAsideRows / SyncOutboxStore::kPushBatchSize; ++run)
        test::await(sync.syncNow(), 600'000);

    double peakAboveStartMiB = 0;
    bool sent = true;
    for (auto _ : state) {
        // The sale and the memory probe's own work stay out of the time.
        state.PauseTiming();
        addSale();
        malloc_trim(0);
        bench::resetPeak();
        const qint64 start = bench::statusKiB("VmRSS");
        state.ResumeTiming();
        const SyncPushResult result = test::await(sync.syncNow(), 600'000);
        sent = sent && result.acknowledgedIds.size() == 1;
        state.PauseTiming();
        peakAboveStartMiB =
            std::max(peakAboveStartMiB, (bench::statusKiB("VmHWM") - start) / 1024.0);
        state.ResumeTiming();
    }
    if (!sent) state.SkipWithError("a sale was not sent");
    state.counters["peak_above_start_MiB"] = peakAboveStartMiB;
    state.counters["process_MiB"] = bench::statusKiB("VmRSS") / 1024.0;
    test::drainPostedEvents();
}

void BM_SyncRunAfterASale(benchmark::State& state) {
    syncRunAfterASale(state, false);
}
BENCHMARK(BM_SyncRunAfterASale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_SyncRunAfterASaleWith500SetAside(benchmark::State& state) {
    syncRunAfterASale(state, true);
}
BENCHMARK(BM_SyncRunAfterASaleWith500SetAside)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace
