#pragma once

#include <QString>

namespace quillo {

// A manual correction of one product's count: units added (positive) or removed (negative),
// never 0, with the reason staff typed.
struct StockAdjustmentCommand {
    QString productId;
    qint64 quantityDelta = 0;
    QString reason;

    friend bool operator==(const StockAdjustmentCommand&, const StockAdjustmentCommand&) = default;
};

}  // namespace quillo
