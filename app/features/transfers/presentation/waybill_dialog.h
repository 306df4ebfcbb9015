#pragma once

#include "features/transfers/presentation/waybill_view_model.h"

#include <QFrame>
#include <QFuture>

#include <functional>
#include <optional>

class QPushButton;

namespace quillo {

class PaperPreview;

// The waybill of one transfer: a plain-text preview of its printer bytes and the print button,
// which queues one more print each time it is pressed. A click outside closes it.
class WaybillDialog : public QFrame {
    Q_OBJECT
public:
    WaybillDialog(WaybillViewModel* viewModel, std::function<void()> close,
                  QWidget* parent = nullptr);

    // Resolves when the dialog has closed.
    static QFuture<std::optional<bool>> show(QWidget* context, StockTransferRecord transfer);

    WaybillViewModel* viewModel() const { return viewModel_; }

private:
    void print();

    WaybillViewModel* viewModel_;
    PaperPreview* preview_;
    QPushButton* print_;
};

}  // namespace quillo
