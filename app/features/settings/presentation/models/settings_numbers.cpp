/*
 * Turns typed settings numbers into optional values, empty when the trimmed text is not one
 * number, and writes rates back as fixed-point text.
 */
#include "features/settings/presentation/models/settings_numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quillo {

std::optional<double> readDecimalText(const QString& text) {
    bool ok = false;
    // QString reads numbers in the C locale and refuses trailing text.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> readWholeNumberText(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

QString rateText(double percent) {
    char digits[64];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::fixed);
    // Fixed notation of a huge rate, such as 1e300 with its 301 digits, does not fit the 64-byte
    // buffer, so Qt's own formatting is used instead.
    if (written.ec != std::errc()) return QString::number(percent);
    QString shown = QString::fromLatin1(digits, written.ptr - digits);
    if (std::isfinite(percent) && !shown.contains(QLatin1Char('.'))) shown += QStringLiteral(".0");
    return shown;
}

}  // namespace quillo
