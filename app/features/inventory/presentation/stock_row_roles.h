#pragma once

#include <Qt>

namespace quillo {

// The roles the stock lists' painted rows read; the title is Qt::DisplayRole.
enum StockRowRole {
    StockSubtitleRole = Qt::UserRole + 16,  // clear of the list models' own roles
    StockTrailingRole,
    StockTrailingBoldRole,
    StockTrailingToneRole,  // a StockTone
    StockIconRole,          // a StockIcon
    StockCategoryRole,      // the inventory list's columns: category, reorder level, low flag
    StockReorderRole,
    StockLowRole,
};

// Colours by meaning; the painter maps them to the theme.
enum class StockTone { normal, muted, danger, critical, warning, success };
enum class StockIcon { none, added, removed };

}  // namespace quillo
