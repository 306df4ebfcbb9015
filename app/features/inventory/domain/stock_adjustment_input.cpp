/*
 * Turns the adjustment dialog's typed text into a command, or none.
 */
#include "features/inventory/domain/stock_adjustment_input.h"

#include "core/domain/typed_count.h"

namespace quillo {

std::optional<StockAdjustmentCommand> readStockAdjustment(const QString& productId,
                                                          const QString& change,
                                                          const QString& reason) {
    const std::optional<qint64> delta = typedCount(change);
    // Text that does not read, "0", or a blank reason gives none. The reason passes untrimmed.
    if (!delta || *delta == 0 || reason.trimmed().isEmpty()) return std::nullopt;
    return StockAdjustmentCommand{productId, *delta, reason};
}

}  // namespace quillo
