/*
 * Turns a preset into local-midnight bounds around the local date of now, then converts both
 * bounds to UTC.
 */
#include "features/reports/domain/report_date_preset.h"

namespace quillo {

namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;

QDateTime localMidnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

}  // namespace

std::pair<QDateTime, QDateTime> dateRange(ReportDatePreset preset, const QDateTime& now,
                                          std::optional<QDateTime> firstDay,
                                          std::optional<QDateTime> lastDay) {
    const QDate today = now.toLocalTime().date();
    const QDateTime midnight = localMidnight(today);
    QDateTime start;
    QDateTime end;
    switch (preset) {
        case ReportDatePreset::today:
            start = midnight;
            end = midnight.addSecs(kDaySeconds);
            break;
        case ReportDatePreset::yesterday:
            start = midnight.addSecs(-kDaySeconds);
            end = midnight;
            break;
        case ReportDatePreset::thisWeek:
            // dayOfWeek is 1 for Monday, so on a Thursday this steps back 3 days to Monday's
            // midnight; the end is tomorrow's midnight, so the week runs through today.
            start = midnight.addSecs(-(today.dayOfWeek() - 1) * kDaySeconds);
            end = midnight.addSecs(kDaySeconds);
            break;
        case ReportDatePreset::thisMonth: {
            const QDate first(today.year(), today.month(), 1);
            start = localMidnight(first);
            // addMonths lands on the first of the next month, including from December to January
            // of the next year.
            end = localMidnight(first.addMonths(1));
            break;
        }
        case ReportDatePreset::custom: {
            const QDate from = firstDay ? firstDay->toLocalTime().date() : today;
            const QDate to = lastDay ? lastDay->toLocalTime().date() : today.addDays(1);
            start = localMidnight(from);
            // One day past the last day's midnight, so that day is covered whole; when from equals
            // to, the range is exactly one day.
            end = localMidnight(to).addSecs(kDaySeconds);
            break;
        }
    }
    return {start.toUTC(), end.toUTC()};
}

}  // namespace quillo
