/*
 * Turns one stored stock transfer into the ready-made texts of its card. TransferCardModel::of
 * reads the record once and fills every caption. spokenText joins those same texts back into one
 * comma-separated sentence. Optional parts (driver, total loss, per-line loss) stay unset when the
 * record has nothing to show, and spokenText skips them the same way, so the two methods must be
 * changed together.
 */
#include "features/transfers/presentation/transfer_card_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"

namespace quillo {

TransferCardModel TransferCardModel::of(const StockTransferRecord& transfer) {
    TransferCardModel card;
    card.number = transfer.transferNumber;
    card.status = transfer.status;
    card.statusText = transfer.status.label().toUpper();
    // A transfer with no dispatch time yet falls back to its creation time, so every card still
    // shows a date.
    card.dateText = formatDateTimeWithMonthName(transfer.dispatchedAt.value_or(transfer.createdAt));
    card.fromText = QStringLiteral("From: ") + transfer.sourceBranchName;
    card.toText = QStringLiteral("To: ") + transfer.destinationBranchName;
    // A driver stored as an empty string counts as none, so driverText stays unset and the card
    // and spokenText drop that line; the vehicle falls back to "N/A" by the same empty test.
    if (transfer.courierOrDriver && !transfer.courierOrDriver->isEmpty()) {
        card.driverText =
            QStringLiteral("Driver: ") + *transfer.courierOrDriver +
            QStringLiteral("  \u00B7  Vehicle: ") +
            (transfer.vehicleNumber && !transfer.vehicleNumber->isEmpty() ? *transfer.vehicleNumber
                                                                          : QStringLiteral("N/A"));
    }
    card.unitsText =
        QString::number(transfer.totalDispatchedUnits()) + QStringLiteral(" Units Dispatched");
    card.valueText = QStringLiteral("Value: ") + Money::formatNaira(transfer.totalValuationKobo());
    // lossText is set only when at least one unit was lost across all lines; a total of zero
    // leaves it unset.
    if (transfer.totalTransitLossUnits() > 0) {
        card.lossText = QStringLiteral("Loss: ") +
                        QString::number(transfer.totalTransitLossUnits()) +
                        QStringLiteral(" units (") + Money::formatNaira(transfer.totalLossKobo()) +
                        QStringLiteral(")");
    }
    for (const StockTransferLineRecord& line : transfer.lines) {
        // For a line that dispatched 5 units, text starts "• 5x " before the product name; the
        // bullet and its space are the two characters spokenText strips with mid(2).
        Line shown{.text = QStringLiteral("\u2022 ") + QString::number(line.quantityDispatched) +
                           QStringLiteral("x ") + line.productName,
                   .lostText = std::nullopt,
                   .valueText = Money::formatNaira(line.lineValuationKobo())};
        if (line.quantityTransitLoss >= 1)
            shown.lostText = QStringLiteral(" (") + QString::number(line.quantityTransitLoss) +
                             QStringLiteral(" lost)");
        card.lines.push_back(std::move(shown));
    }
    return card;
}

QString TransferCardModel::spokenText() const {
    // Parts are joined in a fixed order: header texts, the driver if any, the totals, the loss if
    // any, then one part per product line.
    QStringList parts{number, statusText, dateText, fromText, toText};
    if (driverText) parts << *driverText;
    parts << unitsText << valueText;
    if (lossText) parts << *lossText;
    // For 5 units with 3 lost, a line reads "5x <product> (3 lost) <value>" once mid(2) has
    // dropped the bullet.
    for (const Line& line : lines)
        parts << line.text.mid(2) + line.lostText.value_or(QString()) + QStringLiteral(" ") +
                     line.valueText;
    return parts.join(QStringLiteral(", "));
}

}  // namespace quillo
