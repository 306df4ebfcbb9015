/*
 * Accepts only an optional leading sign followed by ASCII digits, checking each character before
 * Qt converts the text.
 */
#include "core/domain/typed_count.h"

namespace quillo {

std::optional<qint64> typedCount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        // A sign anywhere but first fails, so "1-2" is none while "+5" is 5.
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return std::nullopt;
    }
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // A lone sign fails the conversion here, as does a number beyond 64 bits.
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace quillo
