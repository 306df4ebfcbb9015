#pragma once

#include <QString>

#include <optional>

namespace quillo {

// Naira as staff type it into the product dialogs, in kobo: digits, optionally a point and one
// or two digits, nothing else (no sign, grouping or currency sign). Anything else, and a whole
// part too large for the kobo to fit in 64 bits, is no amount.
std::optional<qint64> nairaTextToKobo(const std::optional<QString>& text);

// Kobo as the dialogs fill a money field: "1500.00".
QString koboToNairaText(qint64 kobo);

}  // namespace quillo
