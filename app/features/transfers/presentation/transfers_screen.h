/*
 * Declares the page widget for a store's transfers. It owns a TransfersScreenViewModel, a store
 * switcher, a dispatch button, four figure cards, a search field, status chips, and a stacked pair
 * of outgoing and incoming lists, each with its own list state view. Private build and render
 * methods lay out and refresh these widgets, and the coroutine methods hold the asynchronous
 * actions.
 */
#pragma once

#include "core/widgets/page_frame.h"
#include "features/transfers/presentation/transfers_screen_view_model.h"

#include <qcoro/qcorotask.h>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace quillo {

class ChipRow;
class FigureCard;
class ListStateView;

// Where staff see the transfers of the current store, dispatch new ones, print waybills and
// receive incoming shipments. The store hub opens it behind the `transfers` permission.
class TransfersScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = TransfersScreenViewModel::Services;

    explicit TransfersScreen(Services services, QWidget* parent = nullptr);
    ~TransfersScreen() override;

    TransfersScreenViewModel* viewModel() const { return viewModel_; }
    QListView* outgoingList() const { return outgoingList_; }
    QListView* incomingList() const { return incomingList_; }

private:
    QWidget* buildMain();
    // Hands the built list and state view back through the two out-pointers, so one builder makes
    // both pages and fills the matching pair of members for each.
    QWidget* buildPage(QListView** list, ListStateView** state, bool incoming,
                       const QString& emptyTitle, const QString& emptyText);
    void render();
    void renderSwitcher();
    void openWaybill(const StockTransferRecord& transfer);

    // Each coroutine returns a QCoro task that suspends at its awaits, so the arguments below are
    // taken by value and stay alive across those suspensions.
    QCoro::Task<> load();
    QCoro::Task<> switchBranch(QString branchId);
    QCoro::Task<> dispatchTransfer();
    // The record is copied into the coroutine frame, so it stays valid even if the list row it
    // came from changes or goes away while a call is pending.
    QCoro::Task<> receive(StockTransferRecord transfer);

    TransfersScreenViewModel* viewModel_;
    QComboBox* switcher_;
    QPushButton* dispatch_;
    ListStateView* screenState_;
    QTabBar* tabs_;
    FigureCard* inTransitValue_;
    FigureCard* incomingCount_;
    FigureCard* outgoingCount_;
    FigureCard* lossValue_;
    QWidget* figures_;
    QWidget* filterBar_;
    QLineEdit* search_;
    ChipRow* chips_;
    QStackedWidget* pages_;
    QListView* outgoingList_;
    QListView* incomingList_;
    ListStateView* outgoingState_;
    ListStateView* incomingState_;
};

}  // namespace quillo
