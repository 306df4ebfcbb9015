#pragma once

#include "core/domain/checkout_line.h"
#include "core/domain/clock.h"
#include "features/checkout/presentation/cart_panel_model.h"
#include "features/checkout/presentation/cart_panel_ports.h"

#include <qcoro/qcorotask.h>
#include <QFrame>

#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillo {

class ChipRow;
class CheckoutSession;
class CustomerRepository;
class HoldCartRepository;
class NoticeBox;
class ProgressSpinner;

// The selling screen's right-hand column: the running sale with its customer, lines, priced
// summary, tenders and the charge button. It draws what its model says and forwards each press.
class CartPanel : public QFrame, private CartPanelPorts {
    Q_OBJECT
public:
    struct Services {
        CheckoutSession& session;
        HoldCartRepository& holdCarts;
        CustomerRepository& customers;
        std::shared_ptr<const Clock> clock;
    };

    // One cart line is one row of this height, so a long basket shows many lines at once.
    static constexpr int kLineHeight = 50;

    explicit CartPanel(Services services, QWidget* parent = nullptr);

    CartPanelModel* model() const { return model_; }
    // What the charge and "Hold" buttons start, also reached from the keys and the shortcut bar.
    // A second start while the first runs does nothing.
    void startCharge();
    void startHold();

private:
    // CartPanelPorts.
    bool isShown() const override;
    void showMessage(const QString& text, MessageKind kind,
                     std::chrono::milliseconds duration) override;
    QFuture<std::optional<Customer>> pickCustomer(std::optional<Customer> current) override;
    QFuture<std::optional<std::vector<PaymentLine>>> allocateSplit(std::optional<Customer> customer,
                                                                   qint64 amountDueKobo) override;
    QFuture<std::optional<QString>> askHoldLabel(QString defaultLabel) override;
    QFuture<std::optional<HeldOrderWithLines>> pickHeldOrder() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QWidget* buildHeader();
    QWidget* buildCustomerBar();
    QWidget* buildSummary();
    QWidget* lineRow(const CheckoutLine& line, int amountWidth);
    void render();
    void renderLines();
    void renderSummary();
    void renderAfterAction();
    // Shows the summary's detail rows, or folds them under "Total Due" while the lines need the
    // room; a cashier's own choice holds until the cart is emptied.
    void updateDetails();
    bool linesFitBesideDetails() const;

    // Starts a step of the sale from a press through the task launcher: the session or the model
    // runs it with the arguments, then the panel draws what it changed.
    template <typename Target, typename... Params, typename... Args>
    void launch(QWidget* control, const char* name, Target& target,
                QCoro::Task<> (Target::*step)(Params...), Args&&... args);
    template <typename Target, typename... Params>
    QCoro::Task<> follow(Target* target, QCoro::Task<> (Target::*step)(Params...), Params... args);

    Services services_;
    CartPanelModel* model_;
    std::optional<std::vector<CheckoutLine>> shownLines_;
    QStringList shownTenders_;
    std::optional<bool> detailsChoice_;

    QWidget* header_;
    QLabel* countBadge_;
    QPushButton* heldChip_;
    QPushButton* hold_;
    QPushButton* clear_;
    QLabel* customerIcon_;
    QPushButton* customerName_;
    QLabel* customerDetail_;
    QPushButton* selectCustomer_;
    QPushButton* detachCustomer_;
    QScrollArea* linesArea_;
    QVBoxLayout* lines_;
    QWidget* emptyState_;
    QWidget* summaryCard_;
    QWidget* details_;
    QCheckBox* taxMode_;
    QGridLayout* summaryRows_;
    QGridLayout* totalRows_;
    QPushButton* detailsToggle_;
    QWidget* loyaltyStrip_;
    QBoxLayout* loyaltyRow_;
    QLabel* loyaltyPoints_;
    QPushButton* loyaltyToggle_;
    QLabel* earn_;
    ChipRow* tenders_;
    QWidget* splitSummary_;
    NoticeBox* readNotice_;
    QLabel* splitSummaryText_;
    QPushButton* charge_;
    ProgressSpinner* chargeSpinner_;
};

}  // namespace quillo
