/*
 * Turns whole kobo into grouped decimal text. The magnitude is split into naira and two kobo
 * digits, commas go every three naira digits, and the sign is put back in front, before the naira
 * sign where there is one.
 */
#include "core/domain/money.h"

namespace quillo {
namespace {

// The magnitude as unsigned, so the most negative 64-bit value has one too.
std::uint64_t magnitude(std::int64_t n) {
    // Unsigned subtraction wraps, so INT64_MIN gives 9223372036854775808, which int64 negation
    // could not hold.
    return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

QString groupedDigits(std::uint64_t value) {
    const QString digits = QString::number(value);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        out.append(digits.at(i));
        const qsizetype remaining = digits.size() - i - 1;
        // A comma goes wherever a multiple of three digits remains: "1234567" becomes "1,234,567".
        if (remaining > 0 && remaining % 3 == 0) out.append(QLatin1Char(','));
    }
    return out;
}

QString decimalOfMagnitude(std::uint64_t mag) {
    // -123456 kobo has magnitude 123456, which gives "1,234" + "." + "56"; formatNaira then
    // returns "-₦1,234.56".
    const std::uint64_t cents = mag % 100;
    return groupedDigits(mag / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString Money::formatNaira(std::int64_t kobo) {
    const QString decimal = decimalOfMagnitude(magnitude(kobo));
    return (kobo < 0 ? QStringLiteral("-\u20A6") : QStringLiteral("\u20A6")) + decimal;
}

QString Money::formatKoboDecimal(std::int64_t kobo) {
    const QString decimal = decimalOfMagnitude(magnitude(kobo));
    return kobo < 0 ? QLatin1Char('-') + decimal : decimal;
}

// Plain counts are grouped without decimals: -1234 gives "-1,234".
QString Money::formatInt(std::int64_t n) {
    const QString grouped = groupedDigits(magnitude(n));
    return n < 0 ? QLatin1Char('-') + grouped : grouped;
}

}  // namespace quillo
