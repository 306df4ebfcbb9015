#pragma once

#include <QString>

namespace quillo {

// The two statuses an order is given: "ORDERED" when raised, "RECEIVED" once received. The
// column's default "DRAFT" is never written.
namespace purchase_order_status {

inline const QString kOrdered = QStringLiteral("ORDERED");
inline const QString kReceived = QStringLiteral("RECEIVED");

// Only the exact text "RECEIVED" is received; every other text still awaits delivery.
inline bool isReceived(const QString& status) {
    return status == kReceived;
}

}  // namespace purchase_order_status
}  // namespace quillo
