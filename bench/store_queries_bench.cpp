// The shared stock and catalogue queries over stores of supermarket size (see trade_store.h for
// the two sizes). Each figure is also given as `x_count`, its ratio to a bare count(*) over
// stock_movements measured on the same store in the same run, so results compare across
// machines. Targets: stockOnHand under 0.01, a catalogue run and stockLevels at most 12, the
// sync run's stock-levels read after one sale at most 0.16.

#include "core/database/stock_queries.h"
#include "core/domain/id_generator.h"
#include "core/sync/sync_service.h"
#include "support/await.h"
#include "support/temp_folder.h"
#include "trade_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

using namespace quillo;
using quillo::bench::kTradeSizes;
using quillo::bench::TradeSize;

namespace {

template <typename F>
double millisecondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

qint64 bareCount(AppDatabase& db) {
    return test::await(db.run([](Conn& c) {
        return c.queryInteger(QStringLiteral("SELECT count(*) FROM stock_movements"));
    }));
}

struct QueriesStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
    double countMs = 0;
};

// One store per size, seeded at first use and kept for the whole run.
QueriesStore& seededStore(int sizeIndex) {
    static std::array<std::unique_ptr<QueriesStore>, std::size(kTradeSizes)> stores;
    auto& store = stores[static_cast<std::size_t>(sizeIndex)];
    if (!store) {
        store = std::make_unique<QueriesStore>();
        const TradeSize size = kTradeSizes[sizeIndex];
        test::await(
            store->db->transaction([size](Conn& c) { bench::TradeWriter(c).write(size, false); }),
            600'000);
        // Every figure is taken with the file warm in the page cache, as a till that has been
        // selling meets it: one read of every table first, then the median of several counts.
        test::await(store->db->run([](Conn& c) {
            StockQueries::catalogue(c);
            StockQueries::stockLevels(c);
        }),
                    600'000);
        std::vector<double> samples;
        for (int i = 0; i < 15; ++i)
            samples.push_back(millisecondsOf([&] { bareCount(*store->db); }));
        std::sort(samples.begin(), samples.end());
        store->countMs = samples[samples.size() / 2];
    }
    return *store;
}

void label(benchmark::State& state) {
    const TradeSize size = kTradeSizes[state.range(0)];
    state.SetLabel(std::to_string(size.products) + " products, " + std::to_string(size.movements) +
                   " movements");
}

void reportRatio(benchmark::State& state, double totalMs, const QueriesStore& store) {
    const double perRun = totalMs / static_cast<double>(state.iterations());
    state.counters["count_ms"] = store.countMs;
    state.counters["x_count"] = perRun / store.countMs;
    label(state);
}

void BM_CountStockMovements(benchmark::State& state) {
    AppDatabase& db = *seededStore(static_cast<int>(state.range(0))).db;
    for (auto _ : state) benchmark::DoNotOptimize(bareCount(db));
    label(state);
}
BENCHMARK(BM_CountStockMovements)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of the live catalogue's query, read into CatalogProduct values, as a fresh listener
// or a re-run after a write does it.
void BM_CatalogueRun(benchmark::State& state) {
    QueriesStore& store = seededStore(static_cast<int>(state.range(0)));
    double total = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        total += millisecondsOf([&] {
            listed = test::await(store.db->run([](Conn& c) {
                         return StockQueries::catalogue(c);
                     })).size();
        });
    }
    state.counters["products_listed"] = static_cast<double>(listed);
    reportRatio(state, total, store);
}
BENCHMARK(BM_CatalogueRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

void BM_StockOnHandOneProduct(benchmark::State& state) {
    QueriesStore& store = seededStore(static_cast<int>(state.range(0)));
    const QString productId =
        QString::fromStdString(bench::tradeProductId(kTradeSizes[state.range(0)].products / 2));
    double total = 0;
    for (auto _ : state) {
        total += millisecondsOf([&] {
            benchmark::DoNotOptimize(test::await(store.db->run(
                [productId](Conn& c) { return StockQueries::stockOnHand(c, productId); })));
        });
    }
    reportRatio(state, total, store);
}
BENCHMARK(BM_StockOnHandOneProduct)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StockLevels(benchmark::State& state) {
    QueriesStore& store = seededStore(static_cast<int>(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        total += millisecondsOf([&] {
            benchmark::DoNotOptimize(
                test::await(store.db->run([](Conn& c) { return StockQueries::stockLevels(c); })));
        });
    }
    reportRatio(state, total, store);
}
BENCHMARK(BM_StockLevels)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The sync run's stock-levels step after one sale, as SyncService runs it: the five movements of a
// five-line sale are written (not timed), then the step reads the levels of the products they
// moved from where the previous run left off and queues the row that reports them.
void BM_StockLevelsAfterSale(benchmark::State& state) {
    QueriesStore& store = seededStore(static_cast<int>(state.range(0)));
    const int products = kTradeSizes[state.range(0)].products;
    UuidV7Generator ids;
    const QDateTime asOf = QDateTime::currentDateTimeUtc();
    // The first run of the process: every level, kept for the runs after it.
    auto last = std::make_shared<std::optional<SyncService::QueuedLevels>>();
    test::await(store.db->transaction([&ids, asOf, last](Conn& c) {
        SyncService::queueStockLevels(c, ids, asOf, *last);
    }),
                600'000);
    double total = 0;
    // Kept across the framework's runs of this function: the store keeps every sale.
    static int sale = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++sale;
        test::await(store.db->transaction([products](Conn& c) {
            for (int line = 0; line < 5; ++line) {
                const QString id = QStringLiteral("bench-sale-%1-%2").arg(sale).arg(line);
                c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, "
                                         "movement_type, quantity_delta, reference_type, "
                                         "reference_id, occurred_at) VALUES (?, ?, 'OUT', -1, "
                                         "'SALE', ?, 1700000000)"),
                          {id,
                           QString::fromStdString(
                               bench::tradeProductId((sale * 7 + line * 997) % products)),
                           id});
            }
        }));
        state.ResumeTiming();
        total += millisecondsOf([&] {
            test::await(store.db->transaction([&ids, asOf, last](Conn& c) {
                SyncService::queueStockLevels(c, ids, asOf, *last);
            }));
        });
    }
    reportRatio(state, total, store);
}
BENCHMARK(BM_StockLevelsAfterSale)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
