/*
 * Turns the typed counts of an incoming shipment into a ReceiveTransferCommand and sends it. The
 * header texts come straight from the stored transfer, and defaultCounts() seeds every line as
 * fully received with nothing damaged. command() checks the receiver, then each line in order, and
 * stops at the first refusal after setting receiverError_ or error_ and emitting changed. accept()
 * runs command(), marks itself submitting, awaits the repository, then clears submitting, keeps
 * any failure text as the error and emits received when a record came back.
 */
#include "features/transfers/presentation/receive_transfer_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/typed_count.h"
#include "features/transfers/application/transfers_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {

// An absent or empty text falls back: a courier of "" shows "Internal Fleet".
QString shownOr(const std::optional<QString>& text, const QString& fallback) {
    return text && !text->isEmpty() ? *text : fallback;
}

}  // namespace

ReceiveTransferViewModel::ReceiveTransferViewModel(StockTransferRecord transfer,
                                                   TransfersRepository& transfers, QObject* parent)
    : QObject(parent), transfer_(std::move(transfer)), transfers_(transfers) {}

QString ReceiveTransferViewModel::subtitle() const {
    return QStringLiteral("Transfer: ") + transfer_.transferNumber +
           QStringLiteral("  \u00B7  From: ") + transfer_.sourceBranchName;
}

QString ReceiveTransferViewModel::driverText() const {
    return QStringLiteral("Driver: ") +
           shownOr(transfer_.courierOrDriver, QStringLiteral("Internal Fleet")) +
           QStringLiteral(" (") + shownOr(transfer_.vehicleNumber, QStringLiteral("No Plate")) +
           QStringLiteral(")");
}

QString ReceiveTransferViewModel::manifestText() const {
    return QStringLiteral("Total Manifest: ") + QString::number(transfer_.totalDispatchedUnits()) +
           QStringLiteral(" units");
}

// Received starts at the dispatched quantity, damaged at "0" and the reason empty.
std::vector<LineCountDraft> ReceiveTransferViewModel::defaultCounts() const {
    std::vector<LineCountDraft> counts;
    for (const StockTransferLineRecord& line : transfer_.lines)
        counts.push_back({QString::number(line.quantityDispatched), QStringLiteral("0"), {}});
    return counts;
}

std::optional<ReceiveTransferCommand> ReceiveTransferViewModel::command(
    const QString& receivedBy, const QString& notes, const std::vector<LineCountDraft>& counts) {
    // Only the receiver error is cleared here; a line error stays until lineEdited() or a new
    // accept() clears it.
    receiverError_.reset();
    if (receivedBy.trimmed().isEmpty()) {
        receiverError_ = kReceiverRequired;
        emit changed();
        return std::nullopt;
    }
    ReceiveTransferCommand command{.transferId = transfer_.id,
                                   .receivedBy = receivedBy.trimmed(),
                                   .receipts = {},
                                   .notes = std::nullopt};
    // Exactly one count per line of the transfer, in its order: a missing field counts 0.
    for (std::size_t i = 0; i < transfer_.lines.size(); ++i) {
        const StockTransferLineRecord& line = transfer_.lines[i];
        const LineCountDraft count = i < counts.size() ? counts[i] : LineCountDraft{};
        const qint64 received = typedCount(count.received).value_or(0);
        const qint64 damaged = typedCount(count.damaged).value_or(0);
        // The negative check comes before the sum check, so a negative count never reaches the
        // dispatched comparison.
        if (received < 0 || damaged < 0) {
            error_ = kNegative;
            emit changed();
            return std::nullopt;
        }
        // Example: dispatched 10, received 8, damaged 3 gives 11 > 10 and is refused naming 8, 3
        // and 10. A sum equal to or below the dispatched quantity passes, and a shortfall is not
        // booked as loss.
        if (received + damaged > line.quantityDispatched) {
            error_ = QStringLiteral("Line \"") + line.productName +
                     QStringLiteral("\": Received (") + QString::number(received) +
                     QStringLiteral(") + Loss (") + QString::number(damaged) +
                     QStringLiteral(") cannot exceed dispatched (") +
                     QString::number(line.quantityDispatched) + QStringLiteral(").");
            emit changed();
            return std::nullopt;
        }
        // A blank or all-space reason is sent as none.
        const QString reason = count.reason.trimmed();
        command.receipts.push_back(
            {.lineId = line.id,
             .quantityReceived = received,
             .quantityTransitLoss = damaged,
             .lossReason = reason.isEmpty() ? std::nullopt : std::optional<QString>(reason)});
    }
    const QString trimmedNotes = notes.trimmed();
    if (!trimmedNotes.isEmpty()) command.notes = trimmedNotes;
    return command;
}

void ReceiveTransferViewModel::lineEdited() {
    // Emits only when there was an error, so ordinary typing does not repaint the dialog on every
    // keystroke; the receiver error is left alone.
    if (!error_) return;
    error_.reset();
    emit changed();
}

QCoro::Task<> ReceiveTransferViewModel::accept(QString receivedBy, QString notes,
                                               std::vector<LineCountDraft> counts) {
    // A second click while the first receipt is pending is ignored.
    if (submitting_) co_return;
    std::optional<ReceiveTransferCommand> request = command(receivedBy, notes, counts);
    if (!request) co_return;
    // The view model can be deleted during the wait because the dialog owns it; self tells the
    // code after the wait whether it still exists.
    QPointer<ReceiveTransferViewModel> self(this);
    submitting_ = true;
    error_.reset();
    emit changed();

    std::optional<StockTransferRecord> stored;
    std::optional<QString> failure;
    try {
        // Any std::exception from the call or the wait is caught; staffTextOf turns it into the
        // text shown to staff.
        auto receiving = transfers_.receiveTransfer(std::move(*request));
        stored = co_await receiving;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "transfer not received:" << error.what();
        failure = staffTextOf(error);
    }
    if (!self) co_return;
    submitting_ = false;
    error_ = failure;
    emit changed();
    // changed comes first so the dialog leaves its busy state before received completes the
    // dialog's result.
    if (stored) emit received(*stored);
}

}  // namespace quillo
