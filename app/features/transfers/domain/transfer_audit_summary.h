#pragma once

#include <QtGlobal>

namespace quillo {

// The transfer figures at the top of the transfers screen. The counts and value cover transfers
// in transit; the loss value covers every transfer.
struct TransferAuditSummary {
    qint64 inTransitCount = 0;
    qint64 inTransitValueKobo = 0;
    qint64 incomingCount = 0;
    qint64 outgoingCount = 0;
    qint64 transitLossValueKobo = 0;

    friend bool operator==(const TransferAuditSummary&, const TransferAuditSummary&) = default;
};

}  // namespace quillo
