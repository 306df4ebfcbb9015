#pragma once

#include "features/returns/domain/refund_method.h"
#include "features/returns/domain/return_line_draft.h"
#include "features/returns/domain/return_reason.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// What the returns dialog asks to be recorded. The four amounts are derived from the lines, so
// the stored totals always add up to the stored lines.
struct ProcessReturnCommand {
    std::optional<QString> originalSaleId;
    std::optional<QString> originalReceiptNumber;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    std::optional<QString> shiftId;
    std::optional<QString> cashierName;
    std::vector<ReturnLineDraft> lines;  // in the order they are written
    RefundMethod refundMethod = RefundMethod::cash;
    ReturnReason reason = ReturnReason::customerChangedMind;
    std::optional<QString> notes;

    qint64 subtotalKobo() const;
    qint64 vatKobo() const;
    qint64 salesTaxKobo() const;
    qint64 totalRefundKobo() const { return subtotalKobo() + vatKobo() + salesTaxKobo(); }

    friend bool operator==(const ProcessReturnCommand&, const ProcessReturnCommand&) = default;
};

}  // namespace quillo
