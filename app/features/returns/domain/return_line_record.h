#pragma once

#include "features/returns/domain/restock_action.h"

#include <QString>

namespace quillo {

// One line of a stored return as the screens and the credit note show it.
struct ReturnLineRecord {
    QString productName;
    qint64 quantity = 0;
    qint64 lineTotalKobo = 0;
    RestockAction restockAction = RestockAction::restock;

    friend bool operator==(const ReturnLineRecord&, const ReturnLineRecord&) = default;
};

}  // namespace quillo
