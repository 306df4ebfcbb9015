// Finding a sale for a return on a store of realistic size: 100,000 completed sales of three
// lines each, and a return against one sale in fifty.

#include "core/domain/id_generator.h"
#include "features/returns/application/returns_repository.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace quillo;

namespace {

// 100,000 sales of three lines each make 300,000 lines over 500 products. Every fiftieth sale
// carries a return, giving 2,000 returns.
constexpr int kReturnSales = 100'000;
constexpr int kReturnLinesPerSale = 3;
constexpr int kReturnProducts = 500;
constexpr int kReturnEvery = 50;

// Receipt i is R-(1,700,000,000,000 + 60,000·i). For example, i = 2 gives R-1700000120000. Each i
// yields a distinct number, so a random i names exactly one sale.
QString receiptAt(int i) {
    return QStringLiteral("R-%1").arg(1'700'000'000'000LL + qint64(i) * 60'000);
}

struct SalesStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
    // Declared after db, so the repository is built on an already-open database.
    ReturnsRepository repo{*db, std::make_unique<UuidV7Generator>()};
};

SalesStore& salesStore() {
    // Built once on first call and never freed, so its seeding stays outside every timed loop.
    static SalesStore* store = [] {
        auto* s = new SalesStore;
        test::await(s->db->transaction([](Conn& c) {
            const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000);
            for (int p = 0; p < kReturnProducts; ++p) {
                c.insert(ProductsCompanion::insert({.id = QStringLiteral("p%1").arg(p),
                                                    .name = QStringLiteral("Product %1").arg(p),
                                                    .costPriceKobo = 700,
                                                    .sellingPriceKobo = 1'000 + p,
                                                    .createdAt = start,
                                                    .updatedAt = start}));
            }
            for (int i = 0; i < kReturnSales; ++i) {
                const QString saleId = QStringLiteral("sale-%1").arg(i);
                // Sales are one minute apart.
                const QDateTime at = start.addSecs(qint64(i) * 60);
                c.insert(SalesCompanion::insert({.id = saleId,
                                                 .receiptNumber = receiptAt(i),
                                                 .subtotalKobo = 3'000,
                                                 .vatKobo = 225,
                                                 .totalKobo = 3'225,
                                                 .paymentMethod = QStringLiteral("cash"),
                                                 .completedAt = at}));
                for (int l = 0; l < kReturnLinesPerSale; ++l) {
                    // Line l sells product (7i + l) mod 500 with quantity 1 + l. The line totals
                    // are 1,000, 2,000 and 3,000 kobo.
                    const QString productId =
                        QStringLiteral("p%1").arg((i * 7 + l) % kReturnProducts);
                    c.insert(
                        SaleLinesCompanion::insert({.id = saleId + QStringLiteral("-%1").arg(l),
                                                    .saleId = saleId,
                                                    .productId = productId,
                                                    .productName = productId,
                                                    .quantity = 1 + l,
                                                    .unitPriceKobo = 1'000,
                                                    .lineTotalKobo = 1'000 * (1 + l),
                                                    .vatKobo = 75 * (1 + l)}));
                }
                // Only sales 0, 50, 100 and so on get a return: one unit of the product of their
                // first line, marked RESTOCK.
                if (i % kReturnEvery != 0) continue;
                const QString returnId = QStringLiteral("ret-%1").arg(i);
                c.insert(ReturnsCompanion::insert({.id = returnId,
                                                   .returnNumber = QStringLiteral("RET-%1").arg(i),
                                                   .originalSaleId = saleId,
                                                   .subtotalKobo = 1'000,
                                                   .vatKobo = 75,
                                                   .totalRefundKobo = 1'075,
                                                   .refundMethod = QStringLiteral("CASH"),
                                                   .reason = QStringLiteral("OTHER"),
                                                   .createdAt = at}));
                c.insert(ReturnLinesCompanion::insert(
                    {.id = returnId + QStringLiteral("-0"),
                     .returnId = returnId,
                     .productId = QStringLiteral("p%1").arg((i * 7) % kReturnProducts),
                     .productName = QStringLiteral("p"),
                     .quantity = 1,
                     .unitPriceKobo = 1'000,
                     .lineTotalKobo = 1'000,
                     .vatKobo = 75,
                     .restockAction = QStringLiteral("RESTOCK")}));
            }
        }));
        return s;
    }();
    return *store;
}

// One lookup as the returns dialog makes it: the sale, its lines and the units returned.
void BM_GetSaleForReturnByReceiptNumber(benchmark::State& state) {
    SalesStore& store = salesStore();
    // The fixed seed of 7 makes every run look up the same sequence of receipts.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, kReturnSales - 1);
    std::size_t items = 0;
    for (auto _ : state) {
        // Picks are spread over the whole sales table, and about one sale in fifty has a return to
        // count.
        const auto found = test::await(store.repo.getSaleForReturn(receiptAt(pick(random))));
        // A lookup that finds nothing is flagged as an error. The loop carries on, adding zero
        // items for that lookup.
        if (!found) state.SkipWithError("sale not found");
        items += found ? found->items.size() : 0;
    }
    // The summed item count is kept observable, so the lookups are not optimised away.
    benchmark::DoNotOptimize(items);
}
BENCHMARK(BM_GetSaleForReturnByReceiptNumber)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
