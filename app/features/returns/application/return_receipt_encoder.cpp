/*
 * Writes a return's credit note line by line through Latin1LineWriter and returns the resulting
 * bytes. It prints a bold centred header, the voucher details, a block per returned line, the
 * refund totals, the tender, signature lines, then feeds and cuts. Optional fields appear only
 * when they are set and non-empty.
 */
#include "features/returns/application/return_receipt_encoder.h"

#include "core/hardware/latin1_line_writer.h"

namespace quillo {
namespace {

// Set and non-empty. Whitespace-only text counts as present here, unlike the customer name, which
// is trimmed before it is checked.
bool isPresent(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace

QByteArray ReturnReceiptEncoder::encode(const ReturnRecord& record) const {
    Latin1LineWriter w;
    w.initialise();
    w.alignCentre();
    w.bold(true);
    w.text(QStringLiteral("QUILLO"));
    w.text(QStringLiteral("CREDIT NOTE / RETURN VOUCHER"));
    w.bold(false);

    w.text(QStringLiteral("Voucher #: ") + record.returnNumber);
    w.text(QStringLiteral("Date: ") + Latin1LineWriter::dateTimeText(record.createdAt));
    if (isPresent(record.originalReceiptNumber))
        w.text(QStringLiteral("Ref Original Sale: ") + *record.originalReceiptNumber);
    // The customer name is trimmed both for the check and for printing, so a blank name prints
    // nothing.
    if (record.customerName && !record.customerName->trimmed().isEmpty())
        w.text(QStringLiteral("Customer: ") + record.customerName->trimmed());
    if (isPresent(record.cashierName)) w.text(QStringLiteral("Issued by: ") + *record.cashierName);
    w.text(QStringLiteral("Reason: ") + record.reason.label());
    w.rule();
    w.alignLeft();

    // Each line prints "quantity x name", then its restock tag indented by two spaces, then its
    // total on the right.
    for (const ReturnLineRecord& line : record.lines) {
        w.text(QString::number(line.quantity) + QStringLiteral(" x ") + line.productName);
        w.text(QStringLiteral("  ") + line.restockAction.creditNoteTag());
        w.rightAligned(Latin1LineWriter::amountText(line.lineTotalKobo));
    }
    w.rule();

    w.row(QStringLiteral("Refund Subtotal:"), Latin1LineWriter::amountText(record.subtotalKobo));
    // A return without any tax still shows a zero VAT line.
    if (record.vatKobo > 0 || record.salesTaxKobo == 0)
        w.row(QStringLiteral("VAT Refund:"), Latin1LineWriter::amountText(record.vatKobo));
    // Sales tax prints only when it is positive. Example: VAT 0 and sales tax 500 show only the
    // sales tax line; both zero show only the zero VAT line.
    if (record.salesTaxKobo > 0) {
        w.row(QStringLiteral("Sales Tax Refund:"),
              Latin1LineWriter::amountText(record.salesTaxKobo));
    }
    w.bold(true);
    w.row(QStringLiteral("TOTAL REFUND:"), Latin1LineWriter::amountText(record.totalRefundKobo));
    w.bold(false);
    w.rule();

    w.text(QStringLiteral("Refund Tender: ") + record.refundMethod.label());
    if (isPresent(record.notes)) w.text(QStringLiteral("Notes: ") + *record.notes);
    w.emptyLine();
    w.text(QStringLiteral("Customer Signature: __________________"));
    w.emptyLine();
    w.text(QStringLiteral("Manager Signature:  __________________"));
    w.emptyLine();

    // The closing line is centred again after the left-aligned body.
    w.alignCentre();
    w.text(QStringLiteral("Please retain this voucher for records."));
    w.feed(3);
    w.cut();
    return w.take();
}

}  // namespace quillo
