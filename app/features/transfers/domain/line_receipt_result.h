#pragma once

#include <QString>

#include <optional>

namespace quillo {

// The count of one transfer line when the shipment arrives.
struct LineReceiptResult {
    QString lineId;
    qint64 quantityReceived = 0;
    qint64 quantityTransitLoss = 0;
    std::optional<QString> lossReason;
};

}  // namespace quillo
