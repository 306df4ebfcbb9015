#pragma once

#include "core/widgets/dialog_host.h"
#include "features/checkout/domain/held_order_with_lines.h"

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QFuture>

#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace quillo {

class ListStateView;
class HeldOrdersViewModel;
class HoldCartRepository;

// The parked carts of this till, newest first, each to resume or discard.
class HeldOrdersModal : public QFrame {
    Q_OBJECT
public:
    // The resumed order (already gone from the store), or none when closed.
    static QFuture<std::optional<HeldOrderWithLines>> show(QWidget* context,
                                                           HoldCartRepository& holdCarts);

    HeldOrdersModal(HoldCartRepository& holdCarts, DialogResult<HeldOrderWithLines> result,
                    QWidget* parent = nullptr);

    HeldOrdersViewModel* viewModel() const { return viewModel_; }

private:
    QWidget* orderCard(const HeldOrder& order);
    void render();
    void showError();
    QCoro::Task<> discard();
    QCoro::Task<> resume();

    HeldOrdersViewModel* viewModel_;
    DialogResult<HeldOrderWithLines> result_;
    QString pendingId_;
    ListStateView* states_;
    QVBoxLayout* cards_;
};

}  // namespace quillo
