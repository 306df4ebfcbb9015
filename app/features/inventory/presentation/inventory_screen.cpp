/*
 * Builds the inventory page: an outlined action that opens the batch screen, and a card holding a
 * caption header and the product list, placed in a ListStateView given an empty text and icon. The
 * header and list share InventoryRowDelegate's stretches and margin so captions sit over their
 * columns. Activating a row pushes that product's screen with the same services; the view model is
 * started only after every connection is made.
 */
#include "features/inventory/presentation/inventory_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_header.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/row_list_view.h"
#include "features/inventory/presentation/batch_expiry_screen.h"
#include "features/inventory/presentation/inventory_row_delegate.h"
#include "features/inventory/presentation/product_inventory_screen.h"

#include <QFrame>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

InventoryScreen::InventoryScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Inventory Management"), nullptr, parent),
      viewModel_(new InventoryScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("inventoryScreen"));
    setAccessibleName(QStringLiteral("Inventory Management"));
    // A doubled ampersand shows one literal "&" on the button, since a single one marks a
    // mnemonic; the accessible name needs only one.
    batches_ = new QPushButton(QStringLiteral("Batches && Expiry"), this);
    batches_->setAccessibleName(QStringLiteral("Batches & Expiry"));
    batches_->setObjectName(QStringLiteral("openBatches"));
    batches_->setProperty("variant", QStringLiteral("outlined"));
    addAction(batches_);

    // The list stands in a card with its captions, inside the page's margins.
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("inventoryCard"));
    card->setProperty("card", true);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->setSpacing(0);
    // The header's right inset is the margin plus the chevron's room, the same width cell
    // subtracts from each row.
    const int chevronRoom = InventoryRowDelegate::kMargin + InventoryRowDelegate::kChevron;
    auto* header = new ListHeader(QStringLiteral("inventoryHeader"), InventoryRowDelegate::kMargin,
                                  chevronRoom, card);
    // Over its column, whose cells keep 12 px clear on their right; figures sit right.
    header->setCellPadding(12);
    const QStringList captions = {QStringLiteral("PRODUCT"), QStringLiteral("CATEGORY"),
                                  QStringLiteral("REORDER AT"), QStringLiteral("ON HAND")};
    // Columns 2 and 3 hold figures, so their captions align right like the painted numbers.
    for (int c = 0; c < captions.size(); ++c)
        header->addColumn(
            captions.at(c), InventoryRowDelegate::kStretch[std::size_t(c)],
            c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    cardColumn->addWidget(header);
    list_ = makeRowListView(QStringLiteral("inventoryList"), QStringLiteral("Products in stock"),
                            viewModel_->rows(), card);
    list_->setProperty("plain", true);
    list_->setItemDelegate(new InventoryRowDelegate(list_));
    list_->setUniformItemSizes(true);
    // Needed for the delegate's hover tint.
    list_->setMouseTracking(true);
    list_->setCursor(Qt::PointingHandCursor);
    cardColumn->addWidget(list_, 1);
    header->followScrollBar(list_);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    state_ = new ListStateView(card, viewModel_->rows(), viewModel_->rows(), body);
    state_->setEmptyText(QStringLiteral("No products in inventory."));
    state_->setEmptyIcon(LineIcons::inventory(AppTheme::lightTheme().secondaryText));
    column->addWidget(state_);
    setBody(body);

    // Enter on the current row opens it, and so does a click where a click does not already
    // activate a row.
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    // Without this check, a style that activates on single click would open the product twice for
    // one click.
    if (!list_->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list_))
        connect(list_, &QListView::clicked, this,
                [this](const QModelIndex& index) { openRow(index.row()); });
    connect(batches_, &QPushButton::clicked, this, &InventoryScreen::openBatches);
    viewModel_->start();
}

void InventoryScreen::openRow(int row) {
    // Out-of-range rows are ignored, and nothing opens when no navigator is found.
    if (row < 0 || row >= viewModel_->rows()->rowCount()) return;
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->push(
            new ProductInventoryScreen(viewModel_->services(), viewModel_->rows()->rowAt(row)));
}

void InventoryScreen::openBatches() {
    // The batch screen is handed these same services, which is why its Services type is this view
    // model's.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->push(new BatchExpiryScreen(viewModel_->services()));
}

}  // namespace quillo
