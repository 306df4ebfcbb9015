// Dispatching a transfer on a store of realistic size: 10,000 products and 500,000 stock
// movements, with two lots on each product the transfer sends.

#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "features/inventory/application/batch_repository.h"
#include "features/transfers/application/transfers_repository.h"
#include "stocked_catalogue.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quillo;
using quillo::bench::insertLedgerHistory;
using quillo::bench::insertStockedProducts;
using quillo::bench::productId;

constexpr int kProducts = 10'000;
constexpr int kMovements = 500'000;
constexpr int kTransferLines = 10;
constexpr int kProductStride = 997;

// Half a million rows take longer than the usual watchdog on a busy machine.
constexpr int kSeedTimeoutMs = 300'000;

void seed(AppDatabase& db) {
    auto seeded = db.transaction([](Conn& c) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        insertStockedProducts(c, kProducts, at);
        insertLedgerHistory(c, kProducts, kMovements - kProducts, at);
        for (int i = 0; i < kTransferLines; ++i) {
            for (int lot = 0; lot < 2; ++lot) {
                c.insert(ProductBatchesCompanion::insert(
                    {.id = QStringLiteral("lot-%1-%2").arg(i).arg(lot),
                     .productId = productId(i * kProductStride),
                     .batchNumber = QStringLiteral("B%1").arg(lot),
                     .quantityReceived = 1'000'000,
                     .quantityRemaining = 1'000'000,
                     .costPriceKobo = 700,
                     .expiryDate = at.addDays(365 + lot * 30),
                     .receivedAt = at,
                     .createdAt = at}));
            }
        }
    });
    test::await(seeded, kSeedTimeoutMs);
}

CreateTransferCommand tenLineDispatch() {
    CreateTransferCommand command{
        .sourceBranchId = QStringLiteral("branch_hq"),
        .sourceBranchName = QStringLiteral("Central Warehouse (Ikeja HQ)"),
        .destinationBranchId = QStringLiteral("branch_lekki"),
        .destinationBranchName = QStringLiteral("Lekki Phase 1 Retail Store"),
        .lines = {},
        .courierOrDriver = QStringLiteral("Musa Bello"),
        .vehicleNumber = QStringLiteral("LND 482 XA"),
        .notes = std::nullopt,
        .dispatchedBy = QStringLiteral("Ada Obi")};
    for (int i = 0; i < kTransferLines; ++i) {
        const QString id = productId(i * kProductStride);
        command.lines.push_back(
            {id, QStringLiteral("Product %1").arg(i * kProductStride), 1 + i, 1 + i, 700});
    }
    return command;
}

// One dispatch as the dispatch dialog makes it: ten stock checks, ten movements, the lot
// draw-downs, the transfer with its lines and its outbox event, in one transaction.
void BM_DispatchTenLineTransfer(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    seed(*db);
    BatchRepository batches(*db, std::make_unique<UuidV7Generator>());
    TransfersRepository repo(*db, std::make_unique<UuidV7Generator>(), batches);
    test::await(repo.ensureDefaultBranches());
    const CreateTransferCommand command = tenLineDispatch();
    for (auto _ : state) {
        const StockTransferRecord record = test::await(repo.createAndDispatchTransfer(command));
        benchmark::DoNotOptimize(record.lines.size());
    }
}
BENCHMARK(BM_DispatchTenLineTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
