#pragma once

#include <QString>

namespace quillo {

// cash_drawer_movements.movement_type: the direction of a drawer movement; the amount is always
// positive.
namespace cash_movement_type {

inline const QString kIn = QStringLiteral("IN");
inline const QString kOut = QStringLiteral("OUT");

// An "OUT" whose reason starts with this prefix is a cash refund (written by returns as the
// prefix plus the return number); every other "OUT" is a pay-out.
inline const QString kRefundReasonPrefix = QStringLiteral("REFUND - ");

inline bool isCashRefund(const QString& movementType, const QString& reason) {
    return movementType == kOut && reason.startsWith(kRefundReasonPrefix);
}

}  // namespace cash_movement_type
}  // namespace quillo
