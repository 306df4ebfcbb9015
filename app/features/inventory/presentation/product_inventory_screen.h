#pragma once

#include "core/widgets/page_frame.h"
#include "features/inventory/presentation/product_inventory_screen_view_model.h"

class QFrame;
class QListView;
class QPushButton;
class QVBoxLayout;

namespace quillo {

class ListStateView;

// One product's stock: the batches with units left, earliest expiry first, and the movement
// history; "Adjust stock" appends a correction.
class ProductInventoryScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = ProductInventoryScreenViewModel::Services;

    ProductInventoryScreen(Services services, CatalogProduct product, QWidget* parent = nullptr);

    ProductInventoryScreenViewModel* viewModel() const { return viewModel_; }
    QListView* movements() const { return movements_; }
    ListStateView* movementState() const { return movementState_; }

private:
    void renderBatches();
    QCoro::Task<> adjustStock();

    Services services_;
    ProductInventoryScreenViewModel* viewModel_;
    QFrame* batchCard_;
    QVBoxLayout* batchLines_;
    QListView* movements_;
    ListStateView* movementState_;
    QPushButton* adjust_;
};

}  // namespace quillo
