#pragma once

#include "features/inventory/domain/stock_adjustment_command.h"

#include <QString>

#include <optional>

namespace quillo {

// What the adjustment dialog accepts: a signed whole number other than 0 and a reason that is not
// blank. The reason goes on as typed; the repository stores it trimmed.
std::optional<StockAdjustmentCommand> readStockAdjustment(const QString& productId,
                                                          const QString& change,
                                                          const QString& reason);

}  // namespace quillo
