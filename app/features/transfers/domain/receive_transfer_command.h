#pragma once

#include "features/transfers/domain/line_receipt_result.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// The receipt of a whole transfer; notes, when given, replace those written at dispatch.
struct ReceiveTransferCommand {
    QString transferId;
    QString receivedBy;
    std::vector<LineReceiptResult> receipts;
    std::optional<QString> notes;
};

}  // namespace quillo
