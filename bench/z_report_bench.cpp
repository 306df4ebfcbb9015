// The shift report of one day's shift of 300 sales, on a store holding a year of such days and
// 50,000 staff access events (no-sale openings and cart voids among them). The figure is also
// given as a ratio to a bare count(*) over sales in the same run, so results compare across
// machines.

#include "features/register/application/z_report_service.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace quillo;

namespace {

// Sizes of the seeded store. 365 shifts of 300 sales give 109,500 rows for the count(*) baseline,
// and the access events are spread over all the shifts.
constexpr int kDays = 365;
constexpr int kSalesPerShift = 300;
constexpr int kAccessEvents = 50'000;

// Zero-pads the day to three digits so the ids sort in day order: 5 gives shift-005 and 364 gives
// shift-364.
QString shiftId(int day) {
    return QStringLiteral("shift-%1").arg(day, 3, 10, QLatin1Char('0'));
}

// folder is declared before db because members are initialised in declaration order. The temporary
// path therefore exists when the database opens in it.
struct SeededStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
};

SeededStore& seededStore() {
    // Seeded once, on the first call, and kept for the rest of the process. Every call of the
    // benchmark reuses the same file instead of seeding a year of data again.
    static SeededStore* store = [] {
        auto* s = new SeededStore;
        // All rows go in one transaction, and test::await blocks until it has finished, so no
        // timed run sees a half-seeded store.
        test::await(s->db->transaction([](Conn& c) {
            const QDateTime first(QDate(2025, 1, 1), QTime(8, 0));
            for (int day = 0; day < kDays; ++day) {
                const QDateTime opened = first.addDays(day);
                const QString shift = shiftId(day);
                // Each shift opens at the same hour on its own consecutive day, with the same
                // float and cash totals.
                c.insert(RegisterShiftsCompanion::insert({.id = shift,
                                                          .cashierId = "staff-1",
                                                          .cashierName = "Ada Obi",
                                                          .openedAt = opened,
                                                          .openingFloatKobo = 1'000'000,
                                                          .totalCashSalesKobo = 9'000'000}));
                // Sales are 100 seconds apart, so 300 of them span 29,900 seconds. Every seventh
                // one (i = 0, 7, ..., 294, which is 43 in all) carries a discount.
                for (int i = 0; i < kSalesPerShift; ++i) {
                    const QString id = QStringLiteral("sale-%1-%2").arg(day).arg(i);
                    c.insert(SalesCompanion::insert({.id = id,
                                                     .receiptNumber = "R-" + id,
                                                     .shiftId = shift,
                                                     .subtotalKobo = 30'000,
                                                     .discountKobo = i % 7 == 0 ? 1'000 : 0,
                                                     .vatKobo = 2'093,
                                                     .totalKobo = 30'000,
                                                     .paymentMethod = "cash",
                                                     .completedAt = opened.addSecs(i * 100)}));
                }
                // Three returns per shift, at one, two and three hours after opening. Only the
                // second (i = 1) refunds as store credit.
                for (int i = 0; i < 3; ++i) {
                    const QString id = QStringLiteral("ret-%1-%2").arg(day).arg(i);
                    c.insert(
                        ReturnsCompanion::insert({.id = id,
                                                  .returnNumber = "RT-" + id,
                                                  .shiftId = std::optional<QString>(shift),
                                                  .subtotalKobo = 5'000,
                                                  .vatKobo = 0,
                                                  .totalRefundKobo = 5'000,
                                                  .refundMethod = i == 1 ? "STORE_CREDIT" : "CASH",
                                                  .reason = "DAMAGED",
                                                  .createdAt = opened.addSecs(3600 * (i + 1))}));
                }
                // Six drawer movements half an hour apart. i = 0 and 3 are IN and the other four
                // are OUT; i = 1 and 4 carry the refund-style reason.
                for (int i = 0; i < 6; ++i) {
                    c.insert(CashDrawerMovementsCompanion::insert(
                        {.id = QStringLiteral("mov-%1-%2").arg(day).arg(i),
                         .shiftId = shift,
                         .movementType = i % 3 == 0 ? "IN" : "OUT",
                         .amountKobo = 2'000,
                         .reason = i % 3 == 1 ? "REFUND - RT-x" : "Fuel",
                         .occurredAt = opened.addSecs(1800 * i)}));
                }
            }
            // Sign-ins and the like, with one no-sale opening in ten and one cart void in five.
            for (int i = 0; i < kAccessEvents; ++i) {
                // Integer division spreads the events evenly over the days. i = 137 gives day 1
                // and the last event, i = 49,999, gives day 364. The product stays below 18.3
                // million, well within int.
                const int day = i * kDays / kAccessEvents;
                const QString shift = shiftId(day);
                QString action = QStringLiteral("signed_in");
                QString details = QStringLiteral("{}");
                // A remainder of 0 mod 10 never coincides with 1 mod 5. This gives 5,000 no-sale
                // openings and 10,000 cart voids, each carrying its shift's id in the JSON
                // details.
                if (i % 10 == 0) {
                    action = QStringLiteral("drawer.no_sale");
                    details = QStringLiteral(R"({"shiftId":"%1"})").arg(shift);
                } else if (i % 5 == 1) {
                    action = QStringLiteral("cart.void");
                    details =
                        QStringLiteral(R"({"staffName":"Ada Obi","cleared":false,"valueKobo":3300,)"
                                       R"("lines":[{"productId":"p1","name":"Soap","quantity":2,)"
                                       R"("unitPriceKobo":150},{"productId":"p2","name":"Rice",)"
                                       R"("quantity":3,"unitPriceKobo":1000}],"shiftId":"%1"})")
                            .arg(shift);
                }
                // Timestamps step 630 seconds from the first opening. The index is widened to
                // qint64 before the multiply.
                c.insert(StaffAccessEventsCompanion::insert(
                    {.id = QStringLiteral("event-%1").arg(i),
                     .actorId = "staff-1",
                     .targetId = "staff-1",
                     .action = action,
                     .detailsJson = details,
                     .occurredAt = first.addSecs(qint64(i) * 630)}));
            }
        }));
        return s;
    }();
    return *store;
}

// Uses the steady clock, so changes to the wall clock cannot distort a sample. The result is
// fractional milliseconds.
template <typename F>
double millisecondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Median of several bare counts, after the file is warm in the page cache.
double countBaselineMs(AppDatabase& db) {
    // Fifteen samples are sorted and index 7 is taken as the median. This drops outliers from a
    // cold cache or a busy machine.
    std::vector<double> samples;
    for (int i = 0; i < 15; ++i) {
        samples.push_back(millisecondsOf([&] {
            test::await(db.run([](Conn& c) {
                return c.queryInteger(QStringLiteral("SELECT count(*) FROM sales"));
            }));
        }));
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Each call measures its own baseline just before timing, so both figures in the ratio come from
// the same run conditions.
void BM_ZReportBuild(benchmark::State& state) {
    AppDatabase& db = *seededStore().db;
    const double baseline = countBaselineMs(db);
    const ZReportService service(db);
    // The last day's shift, shift-364, whose 300 sales the report must count.
    const QString shift = shiftId(kDays - 1);
    double total = 0;
    qint64 sales = 0;
    for (auto _ : state) {
        total += millisecondsOf([&] { sales = test::await(service.build(shift)).salesCount; });
    }
    // sales holds the last iteration's count. If no iteration ran it stays 0, and the run is
    // marked as failed.
    if (sales != kSalesPerShift) state.SkipWithError("the report did not count the shift's sales");
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["count_ms"] = baseline;
    // For example, a 12 ms report against a 0.4 ms count gives 30.
    state.counters["x_count"] = perRun / baseline;
}
// Reports milliseconds of wall-clock time, which includes the time spent waiting inside
// test::await.
BENCHMARK(BM_ZReportBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
