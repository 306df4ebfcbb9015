// The four management reports over one day and over one year, on a store holding a year of
// trading: 150,000 sales with 600,000 sale lines and 150,000 payments, 700 register shifts with
// their cash movements, and 2,000 products. Then the PDF of all five reports over a long period:
// 20 products, 500 shifts and 2,000 void lines.

#include "features/reports/application/report_pdf_builder.h"
#include "features/reports/application/reports_repository.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillo;

namespace {

// Works out to 365 days of 31,536,000 s in total. Integer division gives 700 shifts of 45,051 s
// (about 12.5 h) each, and 150,000 sales one every 210 s, with four lines per sale.
constexpr int kDays = 365;
constexpr int kShifts = 700;
constexpr int kSales = 150'000;
constexpr int kLinesPerSale = 4;
constexpr int kReportProducts = 2'000;

// Midnight at the start of the first day, in local time. Every seeded timestamp is an offset from
// this.
const QDateTime kFirstDay(QDate(2025, 1, 1), QTime(0, 0));

// folder is declared before db, so its path already exists when db's initialiser opens the
// database there.
struct SeededStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
};

// One transaction; every insert reuses the connection's cached statement for its table.
SeededStore& seededStore() {
    // Built on first call and never deleted, so every benchmark in the process shares one seeded
    // database. The seeding always happens outside the timed loops, because each benchmark calls
    // this before its loop.
    static SeededStore* store = [] {
        auto* s = new SeededStore;
        test::await(s->db->transaction([](Conn& c) {
            for (int i = 0; i < kReportProducts; ++i) {
                // Products p0 to p1999. Every fifth product has no category, and the rest fall
                // into Cat 0 to Cat 39.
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
            // Shift i opens at i·45,051 s and closes 60 s before the next one opens. Only
            // shift-699 is left open, with its closing figures null.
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
                // Three movements per shift, one IN and two OUT, at 1, 2 and 3 hours after
                // opening; the last carries a refund-style reason. That makes 2,100 movements in
                // all.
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
                // Sale i is at i·210 s and belongs to shift i·700/150,000. For example, sale 1,000
                // at 210,000 s goes to shift-4, which opens at 180,204 s, before shift-5 opens at
                // 225,255 s. Every seventh sale carries a 1,000-kobo discount.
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
                    // Line l of sale i sells product (7i + 131l) mod 2,000. For example, i = 3 and
                    // l = 2 give 283, so p283. Quantities alternate 1, 2, 1, 2, giving six units
                    // per sale.
                    const int product = (i * 7 + l * 131) % kReportProducts;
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
    // The last day is [day 364, day 365). Sales stop at 149,999·210 = 31,499,790 s, and day 364
    // starts at 31,449,600 s, so it holds sales 149,760 onward: 240 sales.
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
    // Only the last run's count is kept. A zero count marks the run as an error after the loop
    // instead of passing silently.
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
    // The ranking must fill exactly ReportsRepository::kProductLimit rows for the run to count.
    if (rows != ReportsRepository::kProductLimit) state.SkipWithError("not a full ranking");
}

void BM_ReportsDrawerAudit(benchmark::State& state) {
    const ReportsRepository repo(*seededStore().db);
    const auto [start, end] = rangeOf(state);
    std::size_t rows = 0;
    for (auto _ : state) rows = test::await(repo.getCashDrawerAudit(start, end)).size();
    if (rows == 0) state.SkipWithError("the audit found no shift");
}

// Hand-written figures, not read from the seeded store. Both bounds are converted to UTC.
ReportPdfData longReport() {
    ReportPdfData data;
    data.start = kFirstDay.toUTC();
    data.end = kFirstDay.addDays(kDays).toUTC();
    // The figures agree with one another: 6,000,000,000 − 21,000,000 + 418,500,000 =
    // 6,397,500,000, and this equals card 1,500,000,000 plus cash 4,897,500,000.
    data.endOfDay = {.start = data.start,
                     .end = data.end,
                     .saleCount = kSales,
                     .grossSubtotalKobo = 6'000'000'000,
                     .discountKobo = 21'000'000,
                     .vatKobo = 418'500'000,
                     .grandTotalKobo = 6'397'500'000,
                     .paymentTotals = {{"card", 1'500'000'000}, {"cash", 4'897'500'000}},
                     .shiftCount = 500};
    // Net is 6,000,000,000 − 21,000,000 = 5,979,000,000. Minus 4,000,000,000 of cost this gives
    // 1,979,000,000, a 33.1% margin of net.
    data.profitAndLoss = {.start = data.start,
                          .end = data.end,
                          .grossRevenueKobo = 6'000'000'000,
                          .discountsKobo = 21'000'000,
                          .netRevenueKobo = 5'979'000'000,
                          .cogsKobo = 4'000'000'000,
                          .grossProfitKobo = 1'979'000'000,
                          .marginPercent = 33.1,
                          .totalUnits = 900'000};
    for (int i = 0; i < 20; ++i)
        data.products.push_back({.productId = QStringLiteral("p%1").arg(i),
                                 .productName = QStringLiteral("Product %1").arg(i),
                                 .categoryName = QStringLiteral("Cat %1").arg(i % 4),
                                 .quantitySold = 9'000 - i,
                                 .revenueKobo = 90'000'000,
                                 .costKobo = 60'000'000,
                                 .grossProfitKobo = 30'000'000,
                                 .marginPercent = 33.3});
    // 500 shifts start 60,000 s apart and each lasts 30,000 s. Only shift-0 is open.
    for (int i = 0; i < 500; ++i) {
        const bool open = i == 0;
        data.drawerAudit.push_back({.shiftId = QStringLiteral("shift-%1").arg(i),
                                    .cashierName = QStringLiteral("Cashier %1").arg(i % 6),
                                    .openedAt = kFirstDay.addSecs(qint64(i) * 60'000),
                                    .closedAt = open ? std::nullopt
                                                     : std::optional<QDateTime>(kFirstDay.addSecs(
                                                           qint64(i) * 60'000 + 30'000)),
                                    .status = open ? "OPEN" : "CLOSED",
                                    .openingFloatKobo = 1'000'000,
                                    .cashSalesKobo = 4'000'000,
                                    .expectedCashKobo = 5'000'000,
                                    .countedCashKobo = 4'999'900,
                                    .cashDifferenceKobo = -100});
    }
    // 2,000 single-line voids, 15,000 s apart, spanning 30,000,000 s, which falls within the year.
    // Every tenth void is cleared.
    for (int i = 0; i < 2'000; ++i)
        data.voids.push_back({.occurredAt = kFirstDay.addSecs(qint64(i) * 15'000),
                              .staffName = QStringLiteral("Cashier %1").arg(i % 6),
                              .cleared = i % 10 == 0,
                              .lines = {{.productId = QStringLiteral("p%1").arg(i % 20),
                                         .name = QStringLiteral("Product %1").arg(i % 20),
                                         .quantity = 1 + i % 3,
                                         .unitPriceKobo = 150'000}}});
    return data;
}

void BM_ReportPdfAllSections(benchmark::State& state) {
    const ReportPdfData data = longReport();
    // Every section in kReportSections, in that order.
    const std::vector<ReportSection> sections(kReportSections.begin(), kReportSections.end());
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = ReportPdfBuilder::buildNow(data, sections, QStringLiteral("Year Store")).size();
    state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}

}  // namespace

// Registered at namespace scope. Wall-clock time is used instead of CPU time.
BENCHMARK(BM_ReportPdfAllSections)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each report runs twice: year=0 covers the last day only, and year=1 covers the whole year.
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
