#pragma once

#include "core/widgets/page_frame.h"
#include "features/sales/presentation/receipt_screen_view_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillo {

class ListStateView;
class ReturnsRepository;
class SalesRepository;

// One stored sale as an on-screen thermal receipt: printed again on the screen's receipt printer,
// and the start of a return against it. Pushed as a full page; it loads its sale when first
// shown.
class ReceiptScreen : public PageFrame {
    Q_OBJECT
public:
    using ConfigLoader = ReceiptScreenViewModel::ConfigLoader;

    struct Services {
        SalesRepository& sales;
        ReturnsRepository& returns;
        // Without one the screen shows and prints the store's fallbacks.
        ConfigLoader configLoader = {};
    };

    ReceiptScreen(Services services, QString saleId, std::optional<QString> shiftId,
                  std::optional<QString> cashierName, bool allowReturns, QWidget* parent = nullptr);
    ~ReceiptScreen() override;

    ReceiptScreenViewModel* viewModel() const { return viewModel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void print();
    QCoro::Task<> startReturn();
    bool isShownPage() const;

    ReceiptScreenViewModel* viewModel_;
    ReturnsRepository& returns_;
    bool started_ = false;
    ListStateView* state_;
    QScrollArea* scroll_;
    QWidget* card_ = nullptr;
    QPushButton* printIcon_;
    QPushButton* returnIcon_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* returnButton_ = nullptr;
};

}  // namespace quillo
