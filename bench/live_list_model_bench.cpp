#include "core/database/catalog_product.h"
#include "core/domain/money.h"
#include "core/models/live_list_model.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace quillo;

constexpr int kRows = 100'000;

std::vector<CatalogProduct> catalogue() {
    std::vector<CatalogProduct> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        CatalogProduct p;
        p.id = QStringLiteral("0190a1b2-0000-7000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        p.barcode = QStringLiteral("59%1").arg(i, 11, 10, QLatin1Char('0'));
        p.name = QStringLiteral("Product %1").arg(i);
        p.categoryName = QStringLiteral("Groceries");
        p.sellingPriceKobo = 10'000 + i;
        p.stockOnHand = 50;
        rows.push_back(std::move(p));
    }
    return rows;
}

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
    std::vector<CatalogProduct> base = catalogue();
    model.setRows(base);
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CatalogProduct> next = base;
        next[std::size_t((changes * 7919) % kRows)].stockOnHand = 49 - (changes % 2);
        ++changes;
        state.ResumeTiming();
        model.setRows(std::move(next));
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_LiveListOneChangeIn100kRows)->Unit(benchmark::kMillisecond);

}  // namespace
