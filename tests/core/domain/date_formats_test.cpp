/*
 * Checks the text formatters for dates and times. They must show the local-time view of an
 * instant, pad day, month, hour, minute and second to two digits, and use English month and
 * weekday names whatever the default QLocale is. They must also give a 12-hour clock with AM and
 * PM, and return an empty string for invalid values. Tests that switch the default locale to
 * French put the earlier default back at their end, so later tests in the process see it.
 */
#include "core/domain/date_formats.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QTimeZone>

using namespace quillo;

namespace {

// 7 March 2025 14:05:09 UTC: the next day on the far side of the date line.
QDateTime instant() {
    // At UTC+14 this instant reads 14:05 + 14 h = 04:05:09 on 8 March, which is where every
    // kiritimati branch below gets its day and hour.
    return QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC);
}

bool farFromUtc() {
    // Noon on that date is built in local time and its offset read: zero under UTC, non-zero under
    // the other test zone, so this tells the two runs apart.
    return QDateTime(QDate(2025, 3, 7), QTime(12, 0)).offsetFromUtc() != 0;
}

}  // namespace

TEST(DateFormatsTest, ShowsAnInstantInLocalTimeInEveryPattern) {
    // The tests run under UTC and under Pacific/Kiritimati (UTC+14).
    const bool kiritimati = farFromUtc();
    // formatDateTime drops the seconds, while formatTimestamp below keeps them, in year-month-day
    // order.
    EXPECT_EQ(formatDateTime(instant()), kiritimati ? "08/03/2025 04:05" : "07/03/2025 14:05");
    EXPECT_EQ(formatTimestamp(instant()),
              kiritimati ? "2025-03-08 04:05:09" : "2025-03-07 14:05:09");
    EXPECT_EQ(formatDateTimeWithMonthName(instant()),
              kiritimati ? "08 Mar 2025 04:05" : "07 Mar 2025 14:05");
    EXPECT_EQ(formatDate(instant()), kiritimati ? "08/03/2025" : "07/03/2025");
}

TEST(DateFormatsTest, PadsEveryFieldAndNamesEveryMonthInEnglish) {
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A French default locale must not leak into the texts.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    for (int month = 1; month <= 12; ++month) {
        // Built in local time, so no zone conversion can move the day or month before formatting.
        const QDateTime local(QDate(2024, month, 1), QTime(0, 0, 0));
        EXPECT_EQ(formatDateTimeWithMonthName(local),
                  QStringLiteral("01 %1 2024 00:00").arg(QLatin1String(names[month - 1])));
    }
    const QDateTime late(QDate(2024, 12, 31), QTime(23, 59, 59));
    EXPECT_EQ(formatDateTime(late), "31/12/2024 23:59");
    EXPECT_EQ(formatTimestamp(late), "2024-12-31 23:59:59");
    // The year is not padded to four digits (987), while day and month still get their leading
    // zeros.
    EXPECT_EQ(formatDate(QDate(987, 2, 3)), "03/02/987");
    // Restores the default locale so the French one does not reach tests that run after this one.
    QLocale::setDefault(before);
}

TEST(DateFormatsTest, ReceiptDateAndTwelveHourClockInEnglish) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    struct Case {
        QTime time;
        const char* shown;
    };
    const Case cases[] = {{QTime(0, 5, 0), "12:05:00 AM"},
                          {QTime(11, 59, 59), "11:59:59 AM"},
                          {QTime(12, 30, 0), "12:30:00 PM"},
                          {QTime(13, 2, 3), "01:02:03 PM"},
                          {QTime(23, 0, 9), "11:00:09 PM"}};
    // Midnight and noon both show as 12, with AM and PM respectively; 13:02 becomes 01, so the
    // hour is taken mod 12 and padded to two digits.
    for (const Case& c : cases)
        EXPECT_EQ(formatTime12Hour(QDateTime(QDate(2026, 3, 7), c.time)), c.shown);
    // 2 March 2026 is a Monday: every weekday name in turn.
    const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Days 2 to 8 are all single digits, hence the literal 0 written before the day number in the
    // expected text.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(formatWeekdayDate(QDateTime(QDate(2026, 3, 2 + i), QTime(9, 0))),
                  QStringLiteral("%1, 0%2 Mar 2026").arg(QLatin1String(days[i])).arg(2 + i));
    // Local time decides the day: the far side of the date line is already Saturday.
    EXPECT_EQ(formatWeekdayDate(instant()), farFromUtc() ? "Sat, 08 Mar 2025" : "Fri, 07 Mar 2025");
    QLocale::setDefault(before);
}

// Default-constructed QDateTime and QDate are invalid, and each formatter returns an empty string
// for them.
TEST(DateFormatsTest, InvalidValuesShowNothing) {
    EXPECT_EQ(formatDateTime(QDateTime()), "");
    EXPECT_EQ(formatTimestamp(QDateTime()), "");
    EXPECT_EQ(formatDateTimeWithMonthName(QDateTime()), "");
    EXPECT_EQ(formatDate(QDate()), "");
    EXPECT_EQ(formatWeekdayDate(QDateTime()), "");
    EXPECT_EQ(formatTime12Hour(QDateTime()), "");
}
