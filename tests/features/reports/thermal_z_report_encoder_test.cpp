/*
 * Checks the thermal Z-report encoder byte for byte against stored golden files. One test covers a
 * five-day range with every optional figure set, the other an empty single day. Each test fills an
 * EndOfDayReport, encodes it with one shared encoder and compares the result with the bytes read
 * from the reports data directory.
 */
#include "features/reports/application/thermal_z_report_encoder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

// A file that fails to open is recorded as a failure naming it, not an abort, so the test still
// goes on to its comparison.
QByteArray zReportGolden(const char* name) {
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/reports/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Local midnights, so the printed date is the same in every time zone.
QDateTime localMidnight(int day) {
    return QDateTime(QDate(2026, 3, day), QTime(0, 0));
}

const ThermalZReportEncoder kEncoder;

TEST(ThermalZReportEncoderTest, AWeekShowsItsMondayAndEveryOptionalRow) {
    EndOfDayReport r;
    // Stored in UTC, the start converts back to the same local midnight wherever the test runs.
    r.start = localMidnight(9).toUTC();
    r.end = localMidnight(14).toUTC();
    r.saleCount = 42;
    r.grossSubtotalKobo = 1'234'567;
    r.discountKobo = 34'567;
    r.vatKobo = 90'000;
    r.salesTaxKobo = 12'000;
    r.grandTotalKobo = 1'302'000;
    // Payment names include a long one and one with a character outside Latin-1, and both are
    // checked only through the golden bytes.
    r.paymentTotals = {{"bank transfer via point of sale terminal", 100},
                       {"cash", 800'000},
                       {QStringLiteral("mobile \u20A6"), 1'000},
                       {"transfer", 502'000}};
    r.shiftCount = 2;
    r.totalFloatKobo = 2'000'000;
    r.cashSalesKobo = 800'000;
    r.cashInKobo = 50'000;
    r.cashOutKobo = 25'000;
    r.expectedCashKobo = 2'825'000;
    r.countedCashKobo = 2'823'750;
    r.varianceKobo = -1'250;
    EXPECT_EQ(kEncoder.encode(r), zReportGolden("thermal_z_report_week.bin"));
}

TEST(ThermalZReportEncoderTest, AnEmptyDayPrintsNoPaymentsAndAZeroVariance) {
    EndOfDayReport r;
    r.start = localMidnight(13).toUTC();
    r.end = localMidnight(14).toUTC();
    EXPECT_EQ(kEncoder.encode(r), zReportGolden("thermal_z_report_empty.bin"));
}

}  // namespace
