#pragma once

#include <QString>

namespace quillo {

// One line of an order being raised. Stored as given: the screen validates quantities and costs.
struct PurchaseOrderLineDraft {
    QString productId;
    QString productName;
    qint64 quantity = 0;
    qint64 unitCostKobo = 0;

    friend bool operator==(const PurchaseOrderLineDraft&, const PurchaseOrderLineDraft&) = default;
};

}  // namespace quillo
