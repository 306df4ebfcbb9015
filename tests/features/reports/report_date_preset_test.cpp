/*
 * Checks dateRange for each ReportDatePreset against a given local now, checks that
 * ReportsRepository takes its now from an injected clock, and checks that the report sections give
 * their titles and identifiers in tab order. Each expected range is half-open, from local midnight
 * of its first day to local midnight after its last, and is returned in UTC.
 */
#include "features/reports/domain/report_date_preset.h"
#include "features/reports/application/reports_repository.h"
#include "features/reports/domain/report_section.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

// Builds a local wall time, so each case reads the same in any zone.
QDateTime localAt(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

struct PresetCase {
    const char* name;
    ReportDatePreset preset;
    QDateTime now;
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    QDateTime start;
    QDateTime end;
};

TEST(ReportDatePresetTest, WorksOutEachRangeInLocalTime) {
    // This week starts on Monday: on a Monday it covers that one day, on a Sunday all seven.
    // Custom with no days spans two days from today's midnight. Custom with both days drops their
    // times and ends at the midnight after the last day. Today ignores any custom days passed.
    const std::vector<PresetCase> cases{
        {"today",
         ReportDatePreset::today,
         localAt(2026, 3, 13, 14, 5),
         {},
         {},
         localAt(2026, 3, 13),
         localAt(2026, 3, 14)},
        {"yesterday",
         ReportDatePreset::yesterday,
         localAt(2026, 3, 13, 0, 0),
         {},
         {},
         localAt(2026, 3, 12),
         localAt(2026, 3, 13)},
        {"this week on a Monday",
         ReportDatePreset::thisWeek,
         localAt(2026, 3, 9, 18),
         {},
         {},
         localAt(2026, 3, 9),
         localAt(2026, 3, 10)},
        {"this week on a Sunday",
         ReportDatePreset::thisWeek,
         localAt(2026, 3, 15, 23, 59),
         {},
         {},
         localAt(2026, 3, 9),
         localAt(2026, 3, 16)},
        {"this month in December",
         ReportDatePreset::thisMonth,
         localAt(2026, 12, 31, 22),
         {},
         {},
         localAt(2026, 12, 1),
         localAt(2027, 1, 1)},
        {"this month in February",
         ReportDatePreset::thisMonth,
         localAt(2028, 2, 29, 8),
         {},
         {},
         localAt(2028, 2, 1),
         localAt(2028, 3, 1)},
        {"custom without days",
         ReportDatePreset::custom,
         localAt(2026, 3, 13, 9),
         {},
         {},
         localAt(2026, 3, 13),
         localAt(2026, 3, 15)},
        {"custom with both days", ReportDatePreset::custom, localAt(2026, 3, 13, 9),
         localAt(2026, 2, 1, 17, 30), localAt(2026, 2, 3, 6), localAt(2026, 2, 1),
         localAt(2026, 2, 4)},
        {"custom days are not read by today", ReportDatePreset::today, localAt(2026, 3, 13, 9),
         localAt(2020, 1, 1), localAt(2020, 1, 2), localAt(2026, 3, 13), localAt(2026, 3, 14)},
    };
    for (const PresetCase& c : cases) {
        const auto [start, end] = dateRange(c.preset, c.now, c.first, c.last);
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        // QDateTime compares instants across time specs, so the UTC spec has to be checked on its
        // own.
        EXPECT_EQ(start.timeSpec(), Qt::UTC) << c.name;
        EXPECT_EQ(end.timeSpec(), Qt::UTC) << c.name;
    }
}

TEST(ReportDatePresetTest, TheRepositoryReadsTheInjectedClock) {
    test::TestStore store;
    // The clock reads a Sunday noon, so thisWeek runs from the Monday before to the following
    // Monday, whatever the real date.
    auto clock = std::make_shared<FakeClock>(localAt(2026, 3, 15, 12));
    const ReportsRepository repo(store.db(), clock);
    EXPECT_EQ(repo.dateRange(ReportDatePreset::thisWeek),
              std::make_pair(localAt(2026, 3, 9).toUTC(), localAt(2026, 3, 16).toUTC()));
}

TEST(ReportSectionTest, NamesTheFiveReportsInTabOrder) {
    QStringList titles;
    QStringList identifiers;
    // The order of kReportSections is the order of the screen's tabs and of the sections in an
    // all-reports PDF.
    for (ReportSection s : kReportSections) {
        titles << reportSectionTitle(s);
        identifiers << reportSectionIdentifier(s);
    }
    EXPECT_EQ(titles, QStringList({"End-of-Day Z-Report", "Profit & Loss", "Drawer Audit",
                                   "Product Performance", "Voids & Discounts"}));
    EXPECT_EQ(identifiers, QStringList({"endOfDay", "profitAndLoss", "drawerAudit",
                                        "productPerformance", "voidsAndDiscounts"}));
}

}  // namespace
