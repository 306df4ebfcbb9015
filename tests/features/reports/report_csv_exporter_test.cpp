/*
 * Compares each ReportCsvExporter export with a golden file read as UTF-8 from the test data
 * folder, one test per report. The inputs are chosen to pin down formatting: a negative variance,
 * quotes inside names, text starting with =, - or +, an open shift without a close time, and void
 * entries with no lines or no shift.
 */
#include "features/reports/application/report_csv_exporter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

// A golden that cannot be opened is reported by its name.
QString golden(const char* name) {
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/reports/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

const QDateTime kStart(QDate(2026, 3, 12), QTime(23, 0), Qt::UTC);
const QDateTime kEnd(QDate(2026, 3, 13), QTime(23, 0), Qt::UTC);

// Times read from the store are local; these show the same wall time in every zone.
QDateTime local(int h, int m, int s) {
    return QDateTime(QDate(2026, 3, 13), QTime(h, m, s));
}

const ReportCsvExporter kExporter;

TEST(ReportCsvExporterTest, EndOfDay) {
    // Expected cash is 2,000,000 float + 800,000 cash sales + 50,000 in - 25,000 out = 2,825,000,
    // and counting 2,823,750 leaves -1,250. The grand total is 1,234,567 - 34,567 + 90,000 +
    // 12,000 = 1,302,000.
    EndOfDayReport r;
    r.start = kStart;
    r.end = kEnd;
    r.saleCount = 42;
    r.grossSubtotalKobo = 1'234'567;
    r.discountKobo = 34'567;
    r.vatKobo = 90'000;
    r.salesTaxKobo = 12'000;
    r.grandTotalKobo = 1'302'000;
    r.paymentTotals = {{"cash", 800'000}, {"transfer", 502'000}};
    r.shiftCount = 2;
    r.totalFloatKobo = 2'000'000;
    r.cashSalesKobo = 800'000;
    r.cashInKobo = 50'000;
    r.cashOutKobo = 25'000;
    r.expectedCashKobo = 2'825'000;
    r.countedCashKobo = 2'823'750;
    r.varianceKobo = -1'250;
    EXPECT_EQ(kExporter.exportEodCsv(r), golden("end_of_day.csv"));

    // No payments, no sales tax: the breakdown heading is followed by the empty line.
    EndOfDayReport empty;
    empty.start = QDateTime(QDate(2026, 3, 8), QTime(23, 0), Qt::UTC);
    empty.end = kEnd;
    EXPECT_EQ(kExporter.exportEodCsv(empty), golden("end_of_day_no_payments.csv"));
}

TEST(ReportCsvExporterTest, ProfitAndLoss) {
    // Positional fields are gross, discounts, net, cost, profit, margin, VAT, sales tax and units:
    // 400,000 of a 1,200,000 net is a 33.33% margin.
    ProfitAndLossReport r{kStart,  kEnd,        1'234'567, 34'567, 1'200'000, 800'000,
                          400'000, 100.0 / 3.0, 90'000,    12'000, 57};
    EXPECT_EQ(kExporter.exportProfitAndLossCsv(r), golden("profit_and_loss.csv"));

    // Discounts cancel the gross revenue, so net is zero, profit is minus the cost and the margin
    // is 0.
    const ProfitAndLossReport zeroNet{kStart, kEnd, 5'000, 5'000, 0, 2'000, -2'000, 0.0, 0, 0, 1};
    EXPECT_EQ(kExporter.exportProfitAndLossCsv(zeroNet), golden("profit_and_loss_zero_net.csv"));
}

TEST(ReportCsvExporterTest, DrawerAudit) {
    // The first shift is open, with no close time and zeros for its count and difference; the
    // second closed 1,250 kobo short of its expected 500,000.
    const std::vector<ShiftDrawerAuditRow> rows{
        {"s-2", "Ngozi \"Boss\" Eze", local(14, 5, 9), std::nullopt, "OPEN", 500'000, 120'000,
         10'000, 2'500, 627'500, 0, 0},
        {"s-1", "=HYPERLINK(1)", local(6, 0, 0), local(13, 30, 45), "CLOSED", 200'000, 300'000, 0,
         0, 500'000, 498'750, -1'250},
    };
    EXPECT_EQ(kExporter.exportDrawerAuditCsv(rows), golden("drawer_audit.csv"));
}

TEST(ReportCsvExporterTest, ProductPerformance) {
    const std::vector<ProductSalesMetric> rows{
        {"p1", "Golden Penny Semovita 1kg", "Flour", 12, 1'440'000, 1'200'000, 240'000,
         240'000.0 / 1'440'000.0 * 100.0},
        {"gone", "-Old Stock", "+Promo", 2, 1'500, 0, 1'500, 100.0},
    };
    EXPECT_EQ(kExporter.exportProductPerformanceCsv(rows), golden("product_performance.csv"));
}

TEST(ReportCsvExporterTest, VoidsGiveOneLinePerVoidedLine) {
    // The first entry's three voided lines give three CSV lines, the second entry has no lines,
    // and the third has no shift id.
    const std::vector<CartVoidEntry> entries{
        {local(15, 20, 30),
         "Tolu \"T\" Ade",
         true,
         {{"p1", "Soap", 2, 150}, {"p2", "Rice 5kg", 1, 450'000}, {"p3", "=1+1", 3, 1'000}},
         QStringLiteral("s-2")},
        {local(12, 0, 0), "Bola", false, {}, QStringLiteral("s-2")},
        {local(9, 15, 0), "Bola", false, {{"p4", "Milk", 1, 85'000}}, std::nullopt},
    };
    EXPECT_EQ(kExporter.exportVoidsCsv(entries), golden("voids.csv"));
}

}  // namespace
