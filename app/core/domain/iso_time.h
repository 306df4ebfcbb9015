#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace quillo {

// ISO-8601 in UTC with milliseconds and "Z" ("2025-06-01T12:00:00.123Z"), as the cloud reads
// times; built from the numbers, so no locale can touch the digits.
inline QString isoUtcMillis(const QDateTime& t) {
    const QDateTime utc = t.toUTC();
    const QDate d = utc.date();
    const QTime h = utc.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year(), d.month(), d.day(),
                             h.hour(), h.minute(), h.second(), h.msec());
}

// The same in local wall time without a zone designator ("2025-06-01T13:00:00.123"), for the
// few fields the cloud reads as the till's own clock time.
inline QString isoLocalMillis(const QDateTime& t) {
    const QDateTime local = t.toLocalTime();
    const QDate d = local.date();
    const QTime h = local.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                             h.hour(), h.minute(), h.second(), h.msec());
}

// The one reader of ISO-8601 date-times from files and the cloud: 0 to 9 fraction digits, then
// "Z", an offset or nothing (local time). Digits beyond the milliseconds are dropped, not
// rounded, so the instant stays within the second it names. None when the text is no date-time.
inline std::optional<QDateTime> readIsoTime(QString text) {
    static const QRegularExpression beyondMillis(QStringLiteral("(\\.\\d{3})\\d{1,6}(?!\\d)"));
    text.replace(beyondMillis, QStringLiteral("\\1"));
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) return std::nullopt;
    return at;
}

}  // namespace quillo
