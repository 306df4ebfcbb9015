/*
 * Builds each pattern by hand from the date's numbers, padding them with twoDigits and taking
 * English names from fixed tables. Instants are converted to local time before any field is read.
 * An invalid date or instant gives an empty string rather than a partial pattern.
 */
#include "core/domain/date_formats.h"

#include <array>

namespace quillo {

namespace {

// Indexed by month - 1, since QDate numbers months 1 to 12.
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Indexed by dayOfWeek - 1, since QDate counts Monday as 1 and Sunday as 7.
constexpr std::array<const char*, 7> kWeekdayNames = {"Mon", "Tue", "Wed", "Thu",
                                                      "Fri", "Sat", "Sun"};

QString twoDigits(int n) {
    // Pads to at least two digits: 7 gives "07", while 123 stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString hoursMinutes(const QTime& t) {
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
}

}  // namespace

QString formatDate(const QDate& day) {
    // The year is printed unpadded: year 25 gives "07/03/25".
    if (!day.isValid()) return {};
    return twoDigits(day.day()) + QLatin1Char('/') + twoDigits(day.month()) + QLatin1Char('/') +
           QString::number(day.year());
}

QString formatDate(const QDateTime& instant) {
    // The day is read after conversion to local time, so it can differ from the UTC date near
    // midnight.
    return formatDate(instant.toLocalTime().date());
}

QString formatDateTime(const QDateTime& instant) {
    if (!instant.isValid()) return {};
    const QDateTime local = instant.toLocalTime();
    return formatDate(local.date()) + QLatin1Char(' ') + hoursMinutes(local.time());
}

// Fields run from largest to smallest with fixed widths for month through second, so for
// four-digit years the text sorts in time order.
QString formatTimestamp(const QDateTime& instant) {
    if (!instant.isValid()) return {};
    const QDateTime local = instant.toLocalTime();
    const QDate d = local.date();
    return QString::number(d.year()) + QLatin1Char('-') + twoDigits(d.month()) + QLatin1Char('-') +
           twoDigits(d.day()) + QLatin1Char(' ') + hoursMinutes(local.time()) + QLatin1Char(':') +
           twoDigits(local.time().second());
}

QString formatDateTimeWithMonthName(const QDateTime& instant) {
    if (!instant.isValid()) return {};
    const QDateTime local = instant.toLocalTime();
    const QDate d = local.date();
    return twoDigits(d.day()) + QLatin1Char(' ') + QLatin1String(kMonthNames.at(d.month() - 1)) +
           QLatin1Char(' ') + QString::number(d.year()) + QLatin1Char(' ') +
           hoursMinutes(local.time());
}

QString formatDateWithMonthName(const QDateTime& instant) {
    if (!instant.isValid()) return {};
    const QDate d = instant.toLocalTime().date();
    return twoDigits(d.day()) + QLatin1Char(' ') + QLatin1String(kMonthNames.at(d.month() - 1)) +
           QLatin1Char(' ') + QString::number(d.year());
}

QString formatWeekdayDate(const QDateTime& instant) {
    if (!instant.isValid()) return {};
    const QDate d = instant.toLocalTime().date();
    return QLatin1String(kWeekdayNames.at(d.dayOfWeek() - 1)) + QStringLiteral(", ") +
           twoDigits(d.day()) + QLatin1Char(' ') + QLatin1String(kMonthNames.at(d.month() - 1)) +
           QLatin1Char(' ') + QString::number(d.year());
}

QString formatTime12Hour(const QDateTime& instant) {
    if (!instant.isValid()) return {};
    const QTime t = instant.toLocalTime().time();
    // Hour 0 maps to 12 AM and hour 12 to 12 PM. Hour 15 gives 15 % 12 = 3, shown as "03:..:..
    // PM".
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(':') +
           twoDigits(t.second()) + (t.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

}  // namespace quillo
