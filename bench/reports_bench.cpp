// The four management reports over one day and over one year, on a store holding a year of
// trading: 150,000 sales with 600,000 sale lines and 150,000 payments, 700 register shifts with
// their cash movements, and 2,000 products.

#include "features/reports/application/reports_repository.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillo;

namespace {

constexpr int kDays = 365;
constexpr int kShifts = 700;
constexpr int kSales = 150'000;
constexpr int kLinesPerSale = 4;
constexpr int kProducts = 2'000;

const QDateTime kFirstDay(QDate(2025, 1, 1), QTime(0, 0));

struct SeededStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
};

// One transaction; every insert reuses the connection's cached statement for its table.
SeededStore& seededStore() {
    static SeededStore* store = [] {
        auto* s = new SeededStore;
        test::await(s->db->transaction([](Conn& c) {
            for (int i = 0; i < kProducts; ++i) {
                const QString id = QStringLiteral("p%1").arg(i);
                c.insert(ProductsCompanion::insert(
                    {.id = id,
                     .name = QStringLiteral("Product %1").arg(i),
                     .categoryName =
                         i % 5 == 0 ? std::nullopt
                                    : std::optional<QString>(QStringLiteral("Cat %1").arg(i % 40)),
                     .costPriceKobo = 500 + i % 700,
                     .sellingPriceKobo = 1'000 + i % 700,
                     .createdAt = kFirstDay,
                     .updatedAt = kFirstDay}));
            }
            // Shifts of about half a day each, all closed but the last.
            const qint64 shiftSeconds = qint64(kDays) * 86'400 / kShifts;
            for (int i = 0; i < kShifts; ++i) {
                const QString id = QStringLiteral("shift-%1").arg(i);
                const QDateTime opened = kFirstDay.addSecs(i * shiftSeconds);
                const bool open = i == kShifts - 1;
                c.insert(RegisterShiftsCompanion::insert(
                    {.id = id,
                     .cashierId = "staff-1",
                     .cashierName = "Ada Obi",
                     .openedAt = opened,
                     .closedAt = open ? std::nullopt
                                      : std::optional<QDateTime>(opened.addSecs(shiftSeconds - 60)),
                     .openingFloatKobo = 1'000'000,
                     .closingCountedCashKobo =
                         open ? std::nullopt : std::optional<qint64>(5'000'000),
                     .expectedCashKobo = open ? std::nullopt : std::optional<qint64>(5'000'100),
                     .cashDifferenceKobo = open ? std::nullopt : std::optional<qint64>(-100),
                     .totalCashSalesKobo = 4'000'000}));
                for (int m = 0; m < 3; ++m)
                    c.insert(CashDrawerMovementsCompanion::insert(
                        {.id = QStringLiteral("mov-%1-%2").arg(i).arg(m),
                         .shiftId = id,
                         .movementType = m == 0 ? "IN" : "OUT",
                         .amountKobo = 5'000,
                         .reason = m == 2 ? "REFUND - RT-1" : "Fuel",
                         .occurredAt = opened.addSecs(3'600 * (m + 1))}));
            }
            const qint64 saleSeconds = qint64(kDays) * 86'400 / kSales;
            static const char* const kMethods[] = {"cash", "card", "transfer", "credit"};
            for (int i = 0; i < kSales; ++i) {
                const QString sale = QStringLiteral("sale-%1").arg(i);
                const QDateTime at = kFirstDay.addSecs(i * saleSeconds);
                c.insert(SalesCompanion::insert(
                    {.id = sale,
                     .receiptNumber = "R-" + sale,
                     .shiftId = QStringLiteral("shift-%1").arg(qint64(i) * kShifts / kSales),
                     .subtotalKobo = 40'000,
                     .discountKobo = i % 7 == 0 ? 1'000 : 0,
                     .vatKobo = 2'790,
                     .totalKobo = i % 7 == 0 ? 39'000 : 40'000,
                     .paymentMethod = kMethods[i % 4],
                     .completedAt = at}));
                c.insert(SalePaymentsCompanion::insert({.id = "pay-" + sale,
                                                        .saleId = sale,
                                                        .paymentMethod = kMethods[i % 4],
                                                        .amountKobo = 40'000}));
                for (int l = 0; l < kLinesPerSale; ++l) {
                    const int product = (i * 7 + l * 131) % kProducts;
                    c.insert(SaleLinesCompanion::insert(
                        {.id = sale + QLatin1Char('-') + QString::number(l),
                         .saleId = sale,
                         .productId = QStringLiteral("p%1").arg(product),
                         .productName = QStringLiteral("Product %1").arg(product),
                         .quantity = 1 + l % 2,
                         .unitPriceKobo = 10'000,
                         .lineTotalKobo = 10'000 * (1 + l % 2),
                         .vatKobo = 697}));
                }
            }
        }));
        return s;
    }();
    return *store;
}

// range 0: the last day of the year of trade; range 1: the whole year.
std::pair<QDateTime, QDateTime> rangeOf(const benchmark::State& state) {
    if (state.range(0) == 0) {
        const QDateTime lastDay = kFirstDay.addDays(kDays - 1);
        return {lastDay, lastDay.addDays(1)};
    }
    return {kFirstDay, kFirstDay.addDays(kDays)};
}

void BM_ReportsEndOfDay(benchmark::State& state) {
    const ReportsRepository repo(*seededStore().db);
    const auto [start, end] = rangeOf(state);
    qint64 sales = 0;
    for (auto _ : state) sales = test::await(repo.getEndOfDayReport(start, end)).saleCount;
    if (sales == 0) state.SkipWithError("the report counted no sales");
    state.counters["sales"] = static_cast<double>(sales);
}

void BM_ReportsProfitAndLoss(benchmark::State& state) {
    const ReportsRepository repo(*seededStore().db);
    const auto [start, end] = rangeOf(state);
    qint64 units = 0;
    for (auto _ : state) units = test::await(repo.getProfitAndLossReport(start, end)).totalUnits;
    if (units == 0) state.SkipWithError("the report counted no units");
}

void BM_ReportsProductPerformance(benchmark::State& state) {
    const ReportsRepository repo(*seededStore().db);
    const auto [start, end] = rangeOf(state);
    std::size_t rows = 0;
    for (auto _ : state) rows = test::await(repo.getProductPerformance(start, end)).size();
    if (rows != ReportsRepository::kProductLimit) state.SkipWithError("not a full ranking");
}

void BM_ReportsDrawerAudit(benchmark::State& state) {
    const ReportsRepository repo(*seededStore().db);
    const auto [start, end] = rangeOf(state);
    std::size_t rows = 0;
    for (auto _ : state) rows = test::await(repo.getCashDrawerAudit(start, end)).size();
    if (rows == 0) state.SkipWithError("the audit found no shift");
}

}  // namespace

BENCHMARK(BM_ReportsEndOfDay)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReportsProfitAndLoss)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReportsProductPerformance)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReportsDrawerAudit)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
