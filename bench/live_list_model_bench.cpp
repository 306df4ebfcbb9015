#include "catalogue_rows.h"
#include "core/domain/money.h"
#include "core/models/live_list_model.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace quillo;

constexpr int kListRows = 100'000;

// One emission of the live catalogue after a sale: 100,000 rows, the same keys in the same order,
// one product's stock changed. What a view sees of it is one dataChanged.
void BM_LiveListOneChangeIn100kRows(benchmark::State& state) {
    LiveListModel<CatalogProduct> model(
        [](const CatalogProduct& p) { return p.id; },
        {{QStringLiteral("Name"),
          [](const CatalogProduct& p, int role) {
              return role == Qt::DisplayRole ? QVariant(p.name) : QVariant();
          }},
         {QStringLiteral("Price"), [](const CatalogProduct& p, int role) {
              return role == Qt::DisplayRole ? QVariant(Money::formatNaira(p.sellingPriceKobo))
                                             : QVariant();
          }}});
    std::vector<CatalogProduct> base = bench::catalogueRows(kListRows);
    model.setRows(base);
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CatalogProduct> next = base;
        next[std::size_t((changes * 7919) % kListRows)].stockOnHand = 49 - (changes % 2);
        ++changes;
        state.ResumeTiming();
        model.setRows(std::move(next));
    }
    state.counters["rows"] = kListRows;
}
BENCHMARK(BM_LiveListOneChangeIn100kRows)->Unit(benchmark::kMillisecond);

}  // namespace
