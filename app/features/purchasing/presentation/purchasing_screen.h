/*
 * Declares the purchasing page: a frame with tabs for purchase orders and suppliers. Each tab is a
 * list view over a live row model with its own state view. Buttons start adding a supplier or a
 * new order, and the coroutines drive the dialogs and pass their results to the view model that
 * viewModel() exposes.
 */
#pragma once

#include "core/database/rows.h"
#include "core/widgets/page_frame.h"
#include "features/purchasing/presentation/purchasing_screen_view_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QListView;
class QPushButton;
class QTabWidget;

namespace quillo {

class ListStateView;

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// Supplier directory, purchase orders and goods received. The store hub opens it with the
// purchasing repository and the catalogue's product repository.
class PurchasingScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = PurchasingScreenViewModel::Services;

    explicit PurchasingScreen(Services services, QWidget* parent = nullptr);
    ~PurchasingScreen() override;

    PurchasingScreenViewModel* viewModel() const { return viewModel_; }

private:
    QWidget* buildOrdersTab();
    QWidget* buildSuppliersTab();
    void startReceipt(int row);

    QCoro::Task<> addSupplier();
    QCoro::Task<> newOrder();
    // Takes the order by value, so the coroutine keeps its own copy across each suspension.
    QCoro::Task<> receiveOrder(PurchaseOrder order);

    PurchasingScreenViewModel* viewModel_;
    QTabWidget* tabs_;
    QPushButton* addSupplier_;
    QPushButton* newOrder_;
    QListView* orders_;
    QListView* suppliers_;
    LiveListModel<PurchaseOrder>* orderRows_;
    LiveListModel<Supplier>* supplierRows_;
    ListStateView* ordersState_ = nullptr;
    ListStateView* suppliersState_ = nullptr;
};

}  // namespace quillo
