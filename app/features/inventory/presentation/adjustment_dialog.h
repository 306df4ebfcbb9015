#pragma once

#include "core/widgets/dialog_host.h"
#include "features/inventory/domain/stock_adjustment_command.h"

#include <QFrame>

class QLineEdit;

namespace quillo {

// "Adjust stock": a signed change and a reason. "Save adjustment" returns the command only when
// both read; otherwise the dialog stays open and says nothing.
class AdjustmentDialog : public QFrame {
    Q_OBJECT
public:
    static QFuture<std::optional<StockAdjustmentCommand>> show(QWidget* context,
                                                               const QString& productId);

    AdjustmentDialog(QString productId, DialogResult<StockAdjustmentCommand> result,
                     QWidget* parent = nullptr);

private:
    void save();

    QString productId_;
    DialogResult<StockAdjustmentCommand> result_;
    QLineEdit* change_;
    QLineEdit* reason_;
};

}  // namespace quillo
