#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace quillo {

// Dates and times as screens and files show them: fixed patterns with English month names, built
// from the numbers so that no system locale can change them. Instants are shown in local time.

// "dd/MM/yyyy HH:mm" (07/03/2025 14:05).
QString formatDateTime(const QDateTime& instant);
// "yyyy-MM-dd HH:mm:ss" (2025-03-07 14:05:09).
QString formatTimestamp(const QDateTime& instant);
// "dd MMM yyyy HH:mm" (07 Mar 2025 14:05).
QString formatDateTimeWithMonthName(const QDateTime& instant);
// "dd MMM yyyy" (07 Mar 2025), the local date.
QString formatDateWithMonthName(const QDateTime& instant);
// "dd/MM/yyyy" (07/03/2025): a calendar day, shown as it is.
QString formatDate(const QDate& day);
// "dd/MM/yyyy" of the instant's local day.
QString formatDate(const QDateTime& instant);
// "ddd, dd MMM yyyy" of the instant's local day (Sat, 07 Mar 2026).
QString formatWeekdayDate(const QDateTime& instant);
// "hh:mm:ss AP" in local time, 12 for noon and midnight (12:05:00 AM).
QString formatTime12Hour(const QDateTime& instant);

}  // namespace quillo
