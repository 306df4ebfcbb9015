#pragma once

#include "core/theme/category_palette.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quillo {

// The colour a category's stored text stands for: every "#" dropped, "FF" in front, read as
// hexadecimal, its lowest 32 bits as alpha, red, green and blue. So a text of eight digits
// carries its own alpha and longer texts keep only their last eight. Absent, empty or
// non-hexadecimal text shows dark teal.
QColor categoryColor(const std::optional<QString>& hex);

}  // namespace quillo
