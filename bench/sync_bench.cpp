// The stock step of one sync run on the stocked store of 10,000 products and 500,000 stock
// movements (trade_store.h): the first run of a process, which queues every product's level in
// rows of 500, and a later run in which nothing changed. Each step runs in a transaction that is
// rolled back, so every iteration meets the same store.

#include "core/database/conn.h"
#include "core/domain/id_generator.h"
#include "core/sync/sync_service.h"
#include "support/await.h"
#include "support/temp_folder.h"
#include "trade_store.h"

#include <benchmark/benchmark.h>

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

}  // namespace
