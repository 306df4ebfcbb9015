#pragma once

#include <QString>

#include <optional>

namespace quillo {

// Numbers typed into the settings form. The whole trimmed text must be one number in the C
// conventions (an optional sign, a point for decimals), whatever the system locale: a decimal
// comma, letters or anything left over make the text unreadable, and the caller takes its
// fallback.

// A finite decimal number; "NaN" and "inf" are unreadable, since a rate that is not finite would
// slip past every range check.
std::optional<double> readDecimalText(const QString& text);
// A whole number that fits an int.
std::optional<int> readWholeNumberText(const QString& text);
// A rate as the form shows it: the shortest decimal form that reads back as the same number,
// with at least one decimal ("7.5", "5.0", "10.0").
QString rateText(double percent);

}  // namespace quillo
