/*
 * Lays out one product's stock page in one scroll area: a stock card, a batch card that is filled
 * when the batch read arrives, and a movement history sized to its rows, with a floating adjust
 * button kept in the bottom-right corner. The view model's stockChanged and batchesChanged signals
 * drive renderStock and renderBatches. The history model's row, reset and state signals refit the
 * list height. The adjust button runs adjustStock, which awaits the adjustment dialog and then the
 * view model's adjust, and passes any refusal to the page's messenger.
 */
#include "features/inventory/presentation/product_inventory_screen.h"

#include "core/domain/clock.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/status_badge.h"
#include "core/widgets/task_launcher.h"
#include "features/inventory/presentation/adjustment_dialog.h"
#include "features/inventory/presentation/stock_row_delegate.h"

#include <qcoro/qcorofuture.h>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo {

namespace {

// The floating button's distance from the page's corner, and the room kept free under the last
// row so the button never hides it.
constexpr int kFloatInset = 24;
// 48 + 2 × 24 = 96 pixels of bottom margin on the content column.
constexpr int kFloatRoom = 48 + 2 * kFloatInset;
// Loading, empty or failed, the history keeps this much of the page.
constexpr int kStateHeight = 220;

// Picks the label role for a batch's expiry text. Expired and critical batches each get their own
// role. Near-expiry and safe batches fall through to the plain hint role.
QString expiryRole(BatchExpiryStatus status) {
    switch (status) {
        case BatchExpiryStatus::expired:
            return QStringLiteral("expiryExpired");
        case BatchExpiryStatus::critical:
            return QStringLiteral("expiryCritical");
        case BatchExpiryStatus::nearExpiry:
        case BatchExpiryStatus::safe:
            break;
    }
    return QStringLiteral("hint");
}

}  // namespace

// The view model is built in the initialiser list, before buildStockCard asks it for reorderText.
// The page title is the product name.
ProductInventoryScreen::ProductInventoryScreen(Services services, CatalogProduct product,
                                               QWidget* parent)
    : PageFrame(product.name, nullptr, parent),
      services_(services),
      viewModel_(new ProductInventoryScreenViewModel(services, product, this)) {
    setObjectName(QStringLiteral("productInventoryScreen"));
    setAccessibleName(product.name);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The bottom margin of kFloatRoom keeps the last history row clear of the floating button when
    // the page is scrolled to the end.
    column->setContentsMargins(20, 16, 20, kFloatRoom);
    column->setSpacing(12);
    column->addWidget(buildStockCard(content));

    batchCard_ = new QFrame(content);
    batchCard_->setObjectName(QStringLiteral("batchCard"));
    batchCard_->setAccessibleName(QStringLiteral("Active Batches (FEFO Rotation)"));
    batchCard_->setProperty("card", true);
    batchLines_ = new QVBoxLayout(batchCard_);
    batchLines_->setContentsMargins(18, 14, 18, 14);
    batchLines_->setSpacing(8);
    // Hidden until renderBatches finds at least one batch, so a product with no batches shows no
    // empty card.
    batchCard_->hide();
    column->addWidget(batchCard_);

    column->addWidget(form_parts::label(QStringLiteral("Stock Movements History"),
                                        QStringLiteral("section"), content));
    movements_ = makeRowListView(QStringLiteral("movementList"), QStringLiteral("Stock movements"),
                                 viewModel_->movements(), content);
    movements_->setItemDelegate(new StockRowDelegate(movements_));
    movements_->setUniformItemSizes(true);
    // The list has no scroll bar of its own. fitMovements makes it as tall as its rows, and the
    // outer scroll area does all the scrolling.
    movements_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Shown in place of the list for loading, empty or failed history. fitMovements checks which
    // face it shows before sizing it.
    movementState_ =
        new ListStateView(movements_, viewModel_->movements(), viewModel_->movements(), content);
    movementState_->setEmptyText(QStringLiteral("No stock movements recorded for this product."));
    movementState_->setEmptyIcon(LineIcons::inventory(AppTheme::lightTheme().secondaryText));
    column->addWidget(movementState_);
    column->addStretch(1);

    // A single scroll area holds the whole column, so the stock card, the batches and the history
    // scroll together.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("productInventoryScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(content);
    content->setAutoFillBackground(false);
    setBody(scroll_);

    // Parented to the page, not to the scrolled content, so it stays put while the column scrolls.
    // placeAdjustButton positions it by hand.
    adjust_ = form_parts::button(QStringLiteral("Adjust stock"), QStringLiteral("adjustStock"),
                                 QStringLiteral("filled"), this);
    adjust_->setProperty("fab", true);
    adjust_->setIcon(LineIcons::pencil(AppTheme::lightTheme().surface));

    connect(viewModel_, &ProductInventoryScreenViewModel::batchesChanged, this,
            &ProductInventoryScreen::renderBatches);
    connect(viewModel_, &ProductInventoryScreenViewModel::stockChanged, this,
            &ProductInventoryScreen::renderStock);
    QAbstractItemModel* history = viewModel_->movements();
    // Any insert, removal or reset of history rows refits the list height. stateChanged below
    // covers switches between the list and its loading, empty or failed faces.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(history, signal, this, &ProductInventoryScreen::fitMovements);
    connect(history, &QAbstractItemModel::modelReset, this, &ProductInventoryScreen::fitMovements);
    connect(viewModel_->movements(), &KeyedListModel::stateChanged, this,
            &ProductInventoryScreen::fitMovements);
    // adjustStock is a coroutine, so the click starts it through TaskLauncher with this page and
    // the button rather than calling it directly.
    connect(adjust_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, adjust_, &ProductInventoryScreen::adjustStock, "adjust stock");
    });
    // First paint, before the watch starts. The stock shows the figure the product was opened
    // with, because stockOnHand falls back to it until the movements are Ready, and the history
    // takes the fixed state height.
    renderStock();
    fitMovements();
    // Started only after every connection is in place, so the first movements and the batch result
    // reach renderStock, fitMovements and renderBatches.
    viewModel_->start();
}

QWidget* ProductInventoryScreen::buildStockCard(QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("stockCard"));
    card->setProperty("card", true);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    row->addWidget(
        form_parts::iconLabel(LineIcons::inventory(AppTheme::lightTheme().primary), 32, card));
    auto* figure = new QVBoxLayout;
    figure->setSpacing(0);
    figure->addWidget(
        form_parts::label(QStringLiteral("Stock on hand"), QStringLiteral("fieldLabel"), card));
    // Left without text here. renderStock fills it at the end of the constructor and on every
    // stock change.
    stock_ = form_parts::label({}, {}, card);
    stock_->setObjectName(QStringLiteral("stockOnHand"));
    QFont big = stock_->font();
    big.setPixelSize(24);
    big.setBold(true);
    stock_->setFont(big);
    figure->addWidget(stock_);
    row->addLayout(figure);
    row->addStretch(1);
    reorder_ = form_parts::label(viewModel_->reorderText(), QStringLiteral("hint"), card);
    reorder_->setObjectName(QStringLiteral("reorderLevel"));
    // reorderText is empty for a reorder level below 1, and the label is hidden then. It is built
    // from the product the page opened with, so it is not updated afterwards.
    reorder_->setVisible(!viewModel_->reorderText().isEmpty());
    row->addWidget(reorder_);
    lowBadge_ =
        status_badge::label(status_badge::lowStockText(), status_badge::kLowStockTone, card);
    lowBadge_->setObjectName(QStringLiteral("lowStockBadge"));
    row->addWidget(lowBadge_, 0, Qt::AlignVCenter);
    return card;
}

void ProductInventoryScreen::renderStock() {
    // For example, loaded movements of +10, -3 and +5 show "12 units" and the accessible name
    // "Stock on hand 12 units".
    const QString figure = QString::number(viewModel_->stockOnHand()) + QStringLiteral(" units");
    stock_->setText(figure);
    stock_->setAccessibleName(QStringLiteral("Stock on hand ") + figure);
    // The badge follows the live figure, so a new movement can show or hide it.
    lowBadge_->setVisible(viewModel_->isLowStock());
}

void ProductInventoryScreen::fitMovements() {
    const int rows = viewModel_->movements()->rowCount();
    // Height is rows × the first row's height plus the top and bottom frame. This relies on
    // setUniformItemSizes giving every row the same height: 4 rows of 56 with a 1-pixel frame give
    // 226. When the list face is not showing, or there are no rows, the height is kStateHeight.
    if (movementState_->showing() == ListStateView::Showing::List && rows > 0)
        movementState_->setFixedHeight(rows * movements_->sizeHintForRow(0) +
                                       2 * movements_->frameWidth());
    else
        movementState_->setFixedHeight(kStateHeight);
}

void ProductInventoryScreen::resizeEvent(QResizeEvent* event) {
    PageFrame::resizeEvent(event);
    // Re-anchored on every resize, so the button stays kFloatInset from the bottom-right corner.
    placeAdjustButton();
}

void ProductInventoryScreen::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    placeAdjustButton();
}

void ProductInventoryScreen::placeAdjustButton() {
    // The position is page size minus button size minus 24 on each axis. An 800×600 page and a
    // 140×48 button give (636, 528).
    adjust_->resize(adjust_->sizeHint());
    adjust_->move(width() - adjust_->width() - kFloatInset,
                  height() - adjust_->height() - kFloatInset);
    // Raised so the button stays above the body's scroll area.
    adjust_->raise();
}

// Runs on batchesChanged. Builds a header with the batch count, then one ruled line per batch: the
// batch number in a fixed-width font, the units left, and the expiry text styled by expiryRole.
void ProductInventoryScreen::renderBatches() {
    const std::vector<ProductBatchRecord>& batches = viewModel_->batches();
    batchCard_->setVisible(!batches.empty());
    if (batches.empty()) return;
    // A single clock reading serves all rows, so every batch's days and status are measured
    // against the same moment.
    const QDateTime now = services_.clock.now();
    auto* head = new QHBoxLayout;
    head->addWidget(form_parts::label(QStringLiteral("Active Batches (FEFO Rotation)"),
                                      QStringLiteral("section"), batchCard_),
                    1);
    QLabel* count =
        form_parts::label(QString::number(batches.size()) + QStringLiteral(" batch(es)"),
                          QStringLiteral("hint"), batchCard_);
    count->setObjectName(QStringLiteral("batchCount"));
    head->addWidget(count);
    batchLines_->addLayout(head);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace);
    for (const ProductBatchRecord& batch : batches) {
        auto* rule = new QFrame(batchCard_);
        rule->setFrameShape(QFrame::HLine);
        batchLines_->addWidget(rule);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        QLabel* tag = form_parts::label(batch.batchNumber, QStringLiteral("tag"), batchCard_);
        // The batch number is part of each label's object name, so one batch's tag or expiry label
        // can be found by name.
        tag->setObjectName(QStringLiteral("batchTag_") + batch.batchNumber);
        tag->setFont(mono);
        line->addWidget(tag);
        line->addWidget(form_parts::label(
            QString::number(batch.quantityRemaining) + QStringLiteral(" units left"),
            QStringLiteral("body"), batchCard_));
        line->addStretch(1);
        QLabel* expiry = form_parts::label(ProductInventoryScreenViewModel::expiryText(batch, now),
                                           expiryRole(batch.status(now)), batchCard_);
        expiry->setObjectName(QStringLiteral("batchExpiry_") + batch.batchNumber);
        line->addWidget(expiry);
        batchLines_->addLayout(line);
    }
}

// QPointer guards each await. If the page is destroyed while the dialog or the adjustment is
// pending, the coroutine stops without touching it.
QCoro::Task<> ProductInventoryScreen::adjustStock() {
    QPointer self(this);
    auto asked = AdjustmentDialog::show(this, viewModel_->product().id);
    std::optional<StockAdjustmentCommand> command = co_await asked;
    // No command means the dialog was dismissed, so nothing is adjusted.
    if (!self || !command) co_return;
    auto adjusting = viewModel_->adjust(*command);
    std::optional<Notice> refused = co_await adjusting;
    // adjust returns nothing on success, so only a refusal goes on to the messenger.
    if (!self || !refused) co_return;
    // If Messenger::of finds no messenger for this page, the refusal is not shown.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(refused->text, refused->kind);
}

}  // namespace quillo
