// The shared stock and catalogue queries over a store of realistic size: 10,000 products and
// 500,000 stock movements, with no index beyond the schema's own. Each figure is also given as
// a ratio to a bare count(*) over stock_movements measured in the same run, so results compare
// across machines.

#include "core/database/stock_queries.h"
#include "core/domain/id_generator.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

using namespace quillo;

namespace {

constexpr int kProducts = 10'000;
constexpr int kMovements = 500'000;

struct SeededStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
    QStringList productIds;
};

SeededStore& seededStore() {
    static SeededStore* store = [] {
        auto* s = new SeededStore;
        for (int i = 0; i < kProducts; ++i) s->productIds << newUuidV7();
        const QStringList ids = s->productIds;
        test::await(s->db->transaction([ids](Conn& c) {
            std::mt19937 random(42);
            const QDateTime created(QDate(2025, 1, 1), QTime(8, 0));
            for (int i = 0; i < kProducts; ++i) {
                ProductsCompanion p = ProductsCompanion::insert(
                    {.id = ids[i],
                     .barcode = i % 3 == 0
                                    ? std::nullopt
                                    : std::optional<QString>(QString::number(6000000000000LL + i)),
                     .name = QStringLiteral("Product %1")
                                 .arg(random() % 100000, 5, 10, QLatin1Char('0')),
                     .costPriceKobo = 10000 + i,
                     .sellingPriceKobo = 12000 + i,
                     .createdAt = created,
                     .updatedAt = created});
                // One product in twenty is inactive, as a deactivation would leave it.
                p.isActive = i % 20 != 0;
                c.insert(p);
            }
            std::uniform_int_distribution<int> product(0, kProducts - 1);
            for (int i = 0; i < kMovements; ++i) {
                const QString id = newUuidV7();
                c.insert(StockMovementsCompanion::insert({.id = id,
                                                          .productId = ids[product(random)],
                                                          .movementType = QStringLiteral("OUT"),
                                                          .quantityDelta = i % 10 == 0 ? 40 : -1,
                                                          .referenceType = QStringLiteral("SALE"),
                                                          .referenceId = id,
                                                          .occurredAt = created.addSecs(i * 7)}));
            }
        }));
        return s;
    }();
    return *store;
}

template <typename F>
double millisecondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Median of several bare counts, after the file is warm in the page cache.
double countBaselineMs(AppDatabase& db) {
    std::vector<double> samples;
    for (int i = 0; i < 15; ++i) {
        samples.push_back(millisecondsOf([&] {
            test::await(db.run([](Conn& c) {
                return c.queryInteger(QStringLiteral("SELECT count(*) FROM stock_movements"));
            }));
        }));
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void reportRatio(benchmark::State& state, double totalMs, double baselineMs) {
    const double perRun = totalMs / static_cast<double>(state.iterations());
    state.counters["count_ms"] = baselineMs;
    state.counters["x_count"] = perRun / baselineMs;
}

void BM_CountStockMovements(benchmark::State& state) {
    AppDatabase& db = *seededStore().db;
    for (auto _ : state) {
        benchmark::DoNotOptimize(test::await(db.run([](Conn& c) {
            return c.queryInteger(QStringLiteral("SELECT count(*) FROM stock_movements"));
        })));
    }
}
BENCHMARK(BM_CountStockMovements)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of the live catalogue's query, read into CatalogProduct values, as a fresh listener
// or a re-run after a write does it.
void BM_CatalogueRun(benchmark::State& state) {
    AppDatabase& db = *seededStore().db;
    const double baseline = countBaselineMs(db);
    double total = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        total += millisecondsOf([&] {
            listed = test::await(db.run([](Conn& c) { return StockQueries::catalogue(c); })).size();
        });
    }
    state.counters["products_listed"] = static_cast<double>(listed);
    reportRatio(state, total, baseline);
}
BENCHMARK(BM_CatalogueRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// From a committed movement to the new catalogue on the listener's thread.
void BM_CatalogueLiveAfterWrite(benchmark::State& state) {
    SeededStore& store = seededStore();
    AppDatabase& db = *store.db;
    const double baseline = countBaselineMs(db);
    QObject context;
    int emissions = 0;
    Subscription sub = StockQueries(db).watchCatalogue().listen(
        &context, [&](const std::vector<CatalogProduct>&) { ++emissions; },
        // A failing catalogue ends the run: its figures would mean nothing.
        [](std::exception_ptr error) { std::rethrow_exception(error); });
    test::pumpUntil([&] { return emissions == 1; });
    const QString productId = store.productIds.front();
    double total = 0;
    for (auto _ : state) {
        const int before = emissions;
        total += millisecondsOf([&] {
            db.run([productId](Conn& c) {
                const QString id = newUuidV7();
                c.insert(StockMovementsCompanion::insert(
                    {.id = id,
                     .productId = productId,
                     .movementType = QStringLiteral("ADJUSTMENT"),
                     .quantityDelta = 0,
                     .referenceType = QStringLiteral("STOCK_ADJUSTMENT"),
                     .referenceId = id,
                     .reason = QStringLiteral("benchmark"),
                     .occurredAt = QDateTime::currentDateTime()}));
            });
            test::pumpUntil([&] { return emissions > before; });
        });
    }
    reportRatio(state, total, baseline);
}
BENCHMARK(BM_CatalogueLiveAfterWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_StockOnHandOneProduct(benchmark::State& state) {
    SeededStore& store = seededStore();
    AppDatabase& db = *store.db;
    const double baseline = countBaselineMs(db);
    const QString productId = store.productIds[kProducts / 2];
    double total = 0;
    for (auto _ : state) {
        total += millisecondsOf([&] {
            benchmark::DoNotOptimize(test::await(
                db.run([productId](Conn& c) { return StockQueries::stockOnHand(c, productId); })));
        });
    }
    reportRatio(state, total, baseline);
}
BENCHMARK(BM_StockOnHandOneProduct)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StockLevels(benchmark::State& state) {
    AppDatabase& db = *seededStore().db;
    const double baseline = countBaselineMs(db);
    double total = 0;
    for (auto _ : state) {
        total += millisecondsOf([&] {
            benchmark::DoNotOptimize(
                test::await(db.run([](Conn& c) { return StockQueries::stockLevels(c); })));
        });
    }
    reportRatio(state, total, baseline);
}
BENCHMARK(BM_StockLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
