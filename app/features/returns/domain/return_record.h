/*
 * Declares the read model of a stored return. store fills it from what it has just written, and
 * recordOf fills it from stored rows. All amounts are in kobo, and totalRefundKobo is the subtotal
 * plus VAT plus sales tax.
 */
#pragma once

#include "features/returns/domain/refund_method.h"
#include "features/returns/domain/return_line_record.h"
#include "features/returns/domain/return_reason.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// A stored return as the screens show it and the credit note prints it.
struct ReturnRecord {
    QString returnNumber;
    std::optional<QString> originalReceiptNumber;
    std::optional<QString> customerName;
    std::optional<QString> cashierName;
    qint64 subtotalKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    qint64 totalRefundKobo = 0;
    RefundMethod refundMethod = RefundMethod::cash;
    // Defaults to other, the value fromString gives an unknown code; a command defaults to
    // customerChangedMind instead.
    ReturnReason reason = ReturnReason::other;
    std::optional<QString> notes;
    QDateTime createdAt;
    std::vector<ReturnLineRecord> lines;

    friend bool operator==(const ReturnRecord&, const ReturnRecord&) = default;
};

}  // namespace quillo
