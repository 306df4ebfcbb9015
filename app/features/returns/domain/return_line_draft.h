#pragma once

#include "features/returns/domain/restock_action.h"
#include "features/returns/domain/return_reason.h"

#include <QString>

namespace quillo {

// One returned product as the returns dialog hands it over; the repository stores the amounts
// as given (see refundForLine for how they are worked out).
struct ReturnLineDraft {
    QString productId;
    QString productName;
    qint64 quantity = 0;
    qint64 unitPriceKobo = 0;
    qint64 lineTotalKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    RestockAction restockAction = RestockAction::restock;
    ReturnReason reason = ReturnReason::customerChangedMind;

    friend bool operator==(const ReturnLineDraft&, const ReturnLineDraft&) = default;
};

}  // namespace quillo
