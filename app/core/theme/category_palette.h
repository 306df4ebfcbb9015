#pragma once

#include <QRgb>

#include <array>

namespace quillo {

// The badge colours a category can take, in the order the category dialog offers them; the
// first seven are the standard categories' colours. A category stores its colour as this text.
inline constexpr std::array<const char*, 10> kCategoryPalette = {
    "#16A34A", "#0284C7", "#D97706", "#2563EB", "#9333EA",
    "#0D9488", "#EA580C", "#E11D48", "#4F46E5", "#475569"};

// The colour of a category whose stored colour is missing or unreadable: the store's dark teal.
inline constexpr QRgb kCategoryFallback = 0xFF0F766E;

}  // namespace quillo
