#include "features/inventory/presentation/inventory_screen.h"

#include "core/widgets/list_state_view.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/row_list_view.h"
#include "features/inventory/presentation/batch_expiry_screen.h"
#include "features/inventory/presentation/product_inventory_screen.h"
#include "features/inventory/presentation/stock_row_delegate.h"

#include <QListView>
#include <QPushButton>

namespace quillo {

InventoryScreen::InventoryScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Inventory Management"), nullptr, parent),
      viewModel_(new InventoryScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("inventoryScreen"));
    setAccessibleName(QStringLiteral("Inventory Management"));
    batches_ = new QPushButton(QStringLiteral("Batches && Expiry"), this);
    batches_->setAccessibleName(QStringLiteral("Batches & Expiry"));
    batches_->setObjectName(QStringLiteral("openBatches"));
    batches_->setProperty("variant", QStringLiteral("outlined"));
    addAction(batches_);

    list_ = makeRowListView(QStringLiteral("inventoryList"), QStringLiteral("Products in stock"),
                            viewModel_->rows(), this);
    list_->setItemDelegate(new StockRowDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setCursor(Qt::PointingHandCursor);
    state_ = new ListStateView(list_, viewModel_->rows(), viewModel_->rows(), this);
    state_->setEmptyText(QStringLiteral("No products in inventory."));
    setBody(state_);

    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    connect(batches_, &QPushButton::clicked, this, &InventoryScreen::openBatches);
    viewModel_->start();
}

void InventoryScreen::openRow(int row) {
    if (row < 0 || row >= viewModel_->rows()->rowCount()) return;
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->push(
            new ProductInventoryScreen(viewModel_->services(), viewModel_->rows()->rowAt(row)));
}

void InventoryScreen::openBatches() {
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->push(new BatchExpiryScreen(viewModel_->services()));
}

}  // namespace quillo
