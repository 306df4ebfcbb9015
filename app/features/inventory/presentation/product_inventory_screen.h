#pragma once

#include "core/widgets/page_frame.h"
#include "features/inventory/presentation/product_inventory_screen_view_model.h"

class QFrame;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillo {

class ListStateView;

// One product's stock: the stock on hand, the batches with units left, earliest expiry first,
// and the movement history, all in one column that scrolls; the floating "Adjust stock" appends a
// correction.
class ProductInventoryScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = ProductInventoryScreenViewModel::Services;

    ProductInventoryScreen(Services services, CatalogProduct product, QWidget* parent = nullptr);

    ProductInventoryScreenViewModel* viewModel() const { return viewModel_; }
    QListView* movements() const { return movements_; }
    ListStateView* movementState() const { return movementState_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Shown, the button has the theme's size: it is placed again.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildStockCard(QWidget* parent);
    void renderStock();
    void renderBatches();
    // The history is as tall as its rows: the page scrolls, not the list.
    void fitMovements();
    void placeAdjustButton();
    QCoro::Task<> adjustStock();

    Services services_;
    ProductInventoryScreenViewModel* viewModel_;
    QScrollArea* scroll_;
    QLabel* stock_;
    QLabel* reorder_;
    QWidget* lowBadge_;
    QFrame* batchCard_;
    QVBoxLayout* batchLines_;
    QListView* movements_;
    ListStateView* movementState_;
    QPushButton* adjust_;
};

}  // namespace quillo
