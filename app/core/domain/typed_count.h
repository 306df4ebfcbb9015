#pragma once

#include <QString>

#include <optional>

namespace quillo {

// A count as staff type it (product dialogs, transfer quantities, stock adjustments): a whole
// number with an optional sign and blanks around it. Anything else, and a number beyond 64 bits, is
// none.
std::optional<qint64> typedCount(const QString& text);

}  // namespace quillo
