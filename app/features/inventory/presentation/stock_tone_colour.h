#pragma once

#include "features/inventory/presentation/stock_row_roles.h"

#include <QColor>

namespace quillo {

// The theme's colour for a tone of the stock screens.
QColor stockToneColour(StockTone tone);

}  // namespace quillo
