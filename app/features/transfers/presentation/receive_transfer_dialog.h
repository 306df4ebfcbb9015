#pragma once

#include "features/transfers/presentation/receive_transfer_view_model.h"

#include <QFrame>
#include <QFuture>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class FieldError;
class NoticeBox;
class ProgressSpinner;

// Where the receiving store counts an incoming shipment line by line and books it into stock.
// A click outside does not close it.
class ReceiveTransferDialog : public QFrame {
    Q_OBJECT
public:
    ReceiveTransferDialog(ReceiveTransferViewModel* viewModel, std::function<void()> close,
                          QWidget* parent = nullptr);

    // Resolves with the received transfer, or none when the dialog was closed without a receipt.
    static QFuture<std::optional<StockTransferRecord>> show(QWidget* context,
                                                            StockTransferRecord transfer,
                                                            TransfersRepository& transfers);

    ReceiveTransferViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

private:
    struct LineFields {
        QLineEdit* received;
        QLineEdit* damaged;
        QLineEdit* reason;
    };

    QWidget* buildCountTable();
    void render();
    void submit();

    ReceiveTransferViewModel* viewModel_;
    NoticeBox* error_;
    QWidget* scroll_;
    QWidget* table_;
    std::vector<LineFields> lineFields_;
    QLineEdit* receivedBy_;
    FieldError* receivedByError_;
    QLineEdit* notes_;
    QPushButton* cancel_;
    QPushButton* accept_;
    ProgressSpinner* accepting_;
};

}  // namespace quillo
