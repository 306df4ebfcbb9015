// One keystroke in the batch screen's search over 20,000 batches: the filter tests every batch
// again (product, batch number and supplier, folding case over Unicode).

#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "features/catalog/application/product_repository.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/application/inventory_repository.h"
#include "features/inventory/presentation/batch_expiry_screen_view_model.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace quillo;

// Twenty thousand batches, spread below over 2,000 products and 50 suppliers.
constexpr int kBatches = 20'000;

void BM_BatchSearchKeystrokeOver20kBatches(benchmark::State& state) {
    // Declared first, so it is destroyed last, after the database and repositories that use its
    // path.
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    auto clock = std::make_shared<SystemClock>();
    InventoryRepository inventory(*db, std::make_unique<UuidV7Generator>(), clock);
    BatchRepository batches(*db, std::make_unique<UuidV7Generator>(), clock);
    ProductRepository products(*db, std::make_unique<UuidV7Generator>(), clock);
    PurchasingRepository purchasing(*db, std::make_unique<UuidV7Generator>(), clock);
    // All four repositories share one database and the same clock as the view model.
    BatchExpiryScreenViewModel viewModel({.inventory = inventory,
                                          .batches = batches,
                                          .products = products,
                                          .purchasing = purchasing,
                                          .clock = *clock});
    std::vector<ProductBatchRecord> rows;
    rows.reserve(kBatches);
    // Taken once, so every expiry date is offset from the same instant.
    const QDateTime now = clock->now();
    // Each product name recurs on 10 batches; for example, i = 12,345 gives p345, "Product Ñame
    // 345", LOT-12345, expiry 315 days ahead (12,345 % 400 − 30) and "Supplier 45", so expiries
    // run from 30 days past to 369 ahead.
    for (int i = 0; i < kBatches; ++i)
        rows.push_back({.id = QStringLiteral("b%1").arg(i),
                        .productId = QStringLiteral("p%1").arg(i % 2'000),
                        .productName = QStringLiteral("Product Ñame %1").arg(i % 2'000),
                        .batchNumber = QStringLiteral("LOT-%1").arg(i),
                        .quantityReceived = 10,
                        .quantityRemaining = 5,
                        .costPriceKobo = 150,
                        .expiryDate = now.addDays(i % 400 - 30),
                        .supplierName = QStringLiteral("Supplier %1").arg(i % 50)});
    // Rows are loaded once before the loop, so each iteration times only the change of search
    // text.
    viewModel.rows()->setRows(rows);
    int keystroke = 0;
    for (auto _ : state) {
        // Typing one more letter, then taking it back, as staff narrow and widen a search.
        viewModel.setSearchText(keystroke++ % 2 ? QStringLiteral("ñame 19")
                                                : QStringLiteral("ñame 1"));
        // Reading the shown row count keeps the filter's result in use, so the work is not
        // optimised away.
        benchmark::DoNotOptimize(viewModel.shown()->rowCount());
    }
    // Records the batch count beside the timings in the output.
    state.counters["batches"] = kBatches;
}
BENCHMARK(BM_BatchSearchKeystrokeOver20kBatches)->Unit(benchmark::kMillisecond);

}  // namespace
