#include "core/domain/typed_amount.h"

#include <cmath>

namespace quillo {

namespace {

// 2^63: the first magnitude a signed 64-bit number cannot hold.
constexpr double kTwoToThe63 = 9223372036854775808.0;

// The value as 15 significant decimal digits read back, so that a product such as 1.15 × 10
// (11.4999…) rounds as the decimal text the person saw (11.5).
double decimalRounded(double value) {
    return std::round(QString::number(value, 'g', 15).toDouble());
}

}  // namespace

std::optional<std::int64_t> typedAmountKobo(const QString& text) {
    QString cleaned = text.trimmed();
    cleaned.remove(QLatin1Char(','));
    bool ok = false;
    const double naira = cleaned.toDouble(&ok);
    // Qt reports a number too large for a double as not read, with an infinite value.
    if (!ok) return std::isinf(naira) ? std::nullopt : std::optional<std::int64_t>(0);
    if (!std::isfinite(naira)) return std::nullopt;
    const double kobo = decimalRounded(naira * 100.0);
    if (!std::isfinite(kobo) || kobo >= kTwoToThe63 || kobo < -kTwoToThe63) return std::nullopt;
    return static_cast<std::int64_t>(kobo);
}

QString formatPercent(double percent) {
    if (!std::isfinite(percent)) return QStringLiteral("-");
    // Adding 0.0 turns a rounded -0 into 0, so "-0.0%" never shows.
    const double tenths = decimalRounded(percent * 10.0) + 0.0;
    return QString::number(tenths / 10.0, 'f', 1) + QLatin1Char('%');
}

}  // namespace quillo
