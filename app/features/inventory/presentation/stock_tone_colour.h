#pragma once

#include "core/theme/app_theme.h"
#include "features/inventory/domain/batch_expiry_status.h"
#include "features/inventory/presentation/stock_row_roles.h"

#include <QColor>

namespace quillo {

// The theme's colour for a tone of the stock screens.
QColor stockToneColour(StockTone tone);
// The theme's meaning for a batch's expiry state.
AppTheme::ExpiryRole expiryRoleOf(BatchExpiryStatus status);

}  // namespace quillo
