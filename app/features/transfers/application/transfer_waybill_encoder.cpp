/*
 * Turns a stock transfer record into one printable byte stream for a receipt printer by driving a
 * single Latin1LineWriter from top to bottom. The order is fixed: a bold centred heading, the
 * waybill number, date and status, the route and any transport details, one block per line with
 * its value, the totals, optional notes, blank signature fields and a centred footer. The writer
 * holds the alignment and bold state, so each switch stays in force until it is turned off again.
 * The method ends with a paper feed and a cut, then takes the finished bytes out of the writer.
 */
#include "features/transfers/application/transfer_waybill_encoder.h"

#include "core/hardware/latin1_line_writer.h"

namespace quillo {
namespace {

// A present but empty string counts as absent, so a blank optional field prints no line at all
// instead of a bare label.
bool waybillHasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace

QByteArray TransferWaybillEncoder::encode(const StockTransferRecord& record) const {
    Latin1LineWriter w;
    w.initialise();
    w.alignCentre();
    w.bold(true);
    w.text(QStringLiteral("QUILLO ENTERPRISE"));
    w.text(QStringLiteral("STOCK TRANSFER WAYBILL"));
    w.text(QStringLiteral("INTER-BRANCH DISPATCH NOTE"));
    w.bold(false);

    w.text(QStringLiteral("Waybill #: ") + record.transferNumber);
    // A transfer that has no dispatch time yet shows its creation time, so the date line always
    // has a value.
    w.text(QStringLiteral("Date: ") +
           Latin1LineWriter::dateTimeText(record.dispatchedAt.value_or(record.createdAt)));
    // The status label is printed in capitals to match the heading.
    w.text(QStringLiteral("Status: ") + record.status.label().toUpper());
    w.rule();
    w.alignLeft();

    w.text(QStringLiteral("ORIGIN:      ") + record.sourceBranchName);
    w.text(QStringLiteral("DESTINATION: ") + record.destinationBranchName);
    // Each transport detail gets its own line only when it holds text, so the block can be
    // anywhere from zero to three lines long.
    if (waybillHasText(record.courierOrDriver))
        w.text(QStringLiteral("Driver:      ") + *record.courierOrDriver);
    if (waybillHasText(record.vehicleNumber))
        w.text(QStringLiteral("Vehicle #:   ") + *record.vehicleNumber);
    if (waybillHasText(record.dispatchedBy))
        w.text(QStringLiteral("Officer:     ") + *record.dispatchedBy);

    w.rule();
    w.row(QStringLiteral("ITEM & DESCRIPTION"), QStringLiteral("VALUE"));
    w.rule();
    // Each product takes two or three printed lines: quantity and name, an optional lot line, then
    // the line's value on its own line against the right margin.
    for (const StockTransferLineRecord& line : record.lines) {
        w.text(QString::number(line.quantityDispatched) + QStringLiteral("x ") + line.productName);
        if (waybillHasText(line.batchNumber)) w.text(QStringLiteral("  Lot: ") + *line.batchNumber);
        w.rightAligned(Latin1LineWriter::amountText(line.lineValuationKobo()));
    }

    w.rule();
    // The units and value totals come from the record's own sums over all lines, and the value is
    // printed in bold.
    w.row(QStringLiteral("TOTAL UNITS DISPATCHED:"),
          QString::number(record.totalDispatchedUnits()));
    w.bold(true);
    w.row(QStringLiteral("TOTAL SHIPMENT VALUE:"),
          Latin1LineWriter::amountText(record.totalValuationKobo()));
    w.bold(false);

    if (waybillHasText(record.notes)) {
        w.rule();
        w.text(QStringLiteral("Notes: ") + *record.notes);
    }

    w.emptyLine();
    w.text(QStringLiteral("Driver Signature:       __________________"));
    w.emptyLine();
    w.text(QStringLiteral("Dispatching Officer:    __________________"));
    w.emptyLine();
    // One character wider than the paper; the printer runs it on, as on the form it copies.
    w.text(QStringLiteral("Receiving Store Officer: __________________"));
    w.emptyLine();
    w.text(QStringLiteral("Received Date & Time:   __________________"));
    w.emptyLine();

    w.alignCentre();
    w.text(QStringLiteral("Please accompany shipment with this manifest."));
    // The paper is fed three lines before the cut so the footer clears the cutter.
    w.feed(3);
    w.cut();
    return w.take();
}

}  // namespace quillo
