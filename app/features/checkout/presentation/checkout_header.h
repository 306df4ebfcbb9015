#pragma once

#include "core/domain/stream.h"
#include "features/checkout/presentation/checkout_header_view_model.h"
#include "features/checkout/presentation/navigation_actions.h"

#include <qcoro/qcorotask.h>
#include <QFrame>

class QLabel;
class QPushButton;

namespace quillo {

class CheckoutSession;
class RegisterShiftRepository;
class StaffChip;
class SyncService;
class ZReportService;

// The selling screen's top bar, 60 pixels high and laid out by its width: the hub's menu button,
// the brand, the sync and scanner badges, the staff chip, the shift chip with its cash-drawer
// menu, the quick buttons and the "Store Hub" button.
class CheckoutHeader : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    // Owned by the screen around the header; they outlive it.
    struct Services {
        CheckoutSession& session;
        SyncService& sync;
        RegisterShiftRepository& registerShifts;
        const ZReportService& zReports;
    };

    CheckoutHeader(Services services, NavigationActions actions, QWidget* parent = nullptr);

    CheckoutHeaderViewModel* viewModel() const { return viewModel_; }
    CheckoutHeaderViewModel::Width widthClass() const;
    // Follows the selling screen's state: staff, shift, permissions, the announced update.
    void render();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* quickButton(const QString& label, const QString& key, const char* name,
                             std::function<void()> NavigationActions::*open, bool labelled);
    // What the chip knows of the shift: unread while its read fails, whatever was read before.
    CheckoutHeaderViewModel::Shift knownShift() const;
    void pressShiftChip();
    void openShiftMenu();
    QCoro::Task<> switchStaff();
    QCoro::Task<> promptOpenShift();
    QCoro::Task<> cashIn();
    QCoro::Task<> cashOut();
    QCoro::Task<> noSale();
    QCoro::Task<> closeShift();
    QCoro::Task<> cashMovement(QString type);

    Services services_;
    NavigationActions actions_;
    CheckoutHeaderViewModel* viewModel_;
    Subscription syncSubscription_;
    QPushButton* syncBadge_;
    QPushButton* scannerBadge_;
    StaffChip* staffChip_;
    QPushButton* shiftChip_;
    QLabel* shiftArrow_;
    QList<QPushButton*> labelledQuick_;
    QList<QPushButton*> iconQuick_;
    QPushButton* hubButton_;
    QLabel* hubKeyCap_;
};

}  // namespace quillo
