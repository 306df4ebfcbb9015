#pragma once

#include "features/transfers/domain/receive_transfer_command.h"
#include "features/transfers/domain/stock_transfer_record.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

class TransfersRepository;

// The three fields of one line while the shipment is counted, as typed.
struct LineCountDraft {
    QString received;
    QString damaged;
    QString reason;

    bool operator==(const LineCountDraft&) const = default;
};

// The rules of the receive dialog: the header texts, the default counts, the checks of every line
// in the transfer's order and the receipt itself.
class ReceiveTransferViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kNegative = QStringLiteral("Quantities cannot be negative.");
    static inline const QString kReceiverRequired = QStringLiteral("Receiver name is required");
    static inline const QString kDefaultReceiver = QStringLiteral("Store Supervisor");

    ReceiveTransferViewModel(StockTransferRecord transfer, TransfersRepository& transfers,
                             QObject* parent = nullptr);

    const StockTransferRecord& transfer() const { return transfer_; }
    QString subtitle() const;
    QString driverText() const;
    QString manifestText() const;
    // One count per line of the transfer, in its order: all received, none damaged.
    std::vector<LineCountDraft> defaultCounts() const;

    bool isSubmitting() const { return submitting_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& receiverError() const { return receiverError_; }

    // The receipt of the counts (one per line, in line order); none, with the receiver's error
    // or the first failing line's error set, when it may not be sent.
    std::optional<ReceiveTransferCommand> command(const QString& receivedBy, const QString& notes,
                                                  const std::vector<LineCountDraft>& counts);
    // A line's count was edited: a refusal names the numbers it was given, so it goes with them.
    void lineEdited();
    // Books the receipt; `received` on success, the failure's text as the error otherwise.
    QCoro::Task<> accept(QString receivedBy, QString notes, std::vector<LineCountDraft> counts);

signals:
    void changed();
    void received(const StockTransferRecord& transfer);

private:
    StockTransferRecord transfer_;
    TransfersRepository& transfers_;
    std::optional<QString> error_;
    std::optional<QString> receiverError_;
    bool submitting_ = false;
};

}  // namespace quillo
