#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace quillo {

// The badge colours a category can take, in the order the category dialog offers them; the
// first seven are the standard categories' colours.
inline constexpr std::array<const char*, 10> kCategoryPalette = {
    "#16A34A", "#0284C7", "#D97706", "#2563EB", "#9333EA",
    "#0D9488", "#EA580C", "#E11D48", "#4F46E5", "#475569"};

// The colour a category's stored text stands for: every "#" dropped, "FF" in front, read as
// hexadecimal, its lowest 32 bits as alpha, red, green and blue. So a text of eight digits
// carries its own alpha and longer texts keep only their last eight. Absent, empty or
// non-hexadecimal text shows dark teal.
QColor categoryColor(const std::optional<QString>& hex);

}  // namespace quillo
