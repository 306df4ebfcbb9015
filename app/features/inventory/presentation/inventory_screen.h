#pragma once

#include "core/widgets/page_frame.h"
#include "features/inventory/presentation/inventory_screen_view_model.h"

class QListView;
class QPushButton;

namespace quillo {

class ListStateView;

// "Inventory Management": every active product in a card of columns (product, category, reorder
// level, stock on hand), low stock in red with its badge. A row, clicked or entered, opens the
// product's stock page; "Batches & Expiry" opens the batch screen. The store hub opens it behind
// the inventory permission.
class InventoryScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = InventoryScreenViewModel::Services;

    explicit InventoryScreen(Services services, QWidget* parent = nullptr);

    InventoryScreenViewModel* viewModel() const { return viewModel_; }
    QListView* list() const { return list_; }
    ListStateView* state() const { return state_; }
    // Opens the product shown at that row.
    void openRow(int row);

private:
    void openBatches();

    InventoryScreenViewModel* viewModel_;
    QListView* list_;
    ListStateView* state_;
    QPushButton* batches_;
};

}  // namespace quillo
