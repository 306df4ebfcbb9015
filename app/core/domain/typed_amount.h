#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quillo {

// A naira amount as staff type it, in kobo: white space around it and every "," are dropped, the
// rest is read as a decimal number (C conventions, whatever the system locale), multiplied by 100
// and rounded with halves away from zero. Text that is not a number reads as 0; a number that is
// not finite, or whose kobo do not fit in 64 bits, is no amount. Screens with a stricter rule of
// their own keep it in their feature.
std::optional<std::int64_t> typedAmountKobo(const QString& text);

// A percentage with one digit after the decimal point and "%" ("7.5%", "100.0%"), rounded with
// halves away from zero; a value that is not finite shows as "-".
QString formatPercent(double percent);

}  // namespace quillo
