#pragma once

#include "core/theme/tone.h"

#include <Qt>

namespace quillo {

// The roles the stock lists' painted rows read; the title is Qt::DisplayRole.
enum StockRowRole {
    StockSubtitleRole = Qt::UserRole + 16,  // clear of the list models' own roles
    StockTrailingRole,
    StockTrailingBoldRole,
    StockTrailingToneRole,  // a Tone
    StockIconRole,          // a StockIcon
    StockCategoryRole,      // the inventory list's columns: category, reorder level, low flag
    StockReorderRole,
    StockLowRole,
};

enum class StockIcon { none, added, removed };

}  // namespace quillo
