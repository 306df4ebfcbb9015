/*
 * Converts between kobo and the naira text of money fields. Parsing refuses any amount whose kobo
 * would not fit in a signed 64-bit value.
 */
#include "features/catalog/domain/naira_text.h"

#include <QRegularExpression>

#include <limits>

namespace quillo {

std::optional<qint64> nairaTextToKobo(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    static const QRegularExpression kPattern(QStringLiteral("^(\\d+)(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = kPattern.match(text->trimmed());
    if (!match.hasMatch()) return std::nullopt;
    // \d also matches digits of other scripts; only ASCII digits make an amount.
    const QString whole = match.captured(1);
    QString fraction = match.captured(2);
    for (const QString& part : {whole, fraction})
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    while (fraction.size() < 2) fraction += QLatin1Char('0');
    // The fraction was padded to two digits, so "12.5" gives 50 kobo and 1250 in all.
    const qint64 kobo = fraction.toLongLong();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 naira = 0;
    for (QChar c : whole) {
        const int digit = c.unicode() - '0';
        // Checked before each step, so naira * 10 + digit cannot overflow.
        if (naira > (kMax - digit) / 10) return std::nullopt;
        naira = naira * 10 + digit;
    }
    // The same check for the final naira * 100 + kobo.
    if (naira > (kMax - kobo) / 100) return std::nullopt;
    return naira * 100 + kobo;
}

QString koboToNairaText(qint64 kobo) {
    const QString sign = kobo < 0 ? QStringLiteral("-") : QString();
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing; -150 gives
    // "-1.50".
    const quint64 magnitude = kobo < 0 ? quint64(0) - quint64(kobo) : quint64(kobo);
    return sign + QString::number(magnitude / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace quillo
