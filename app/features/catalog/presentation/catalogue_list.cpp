/*
 * Lays out the catalogue's product list: a toolbar with search, category and stock choices, a
 * summary row with filter reset and shelf-label printing, and a card holding a column header and a
 * QListView. The rows are painted by CatalogueRowDelegate over the view model's filtered model.
 * User input goes to CatalogueListViewModel setters, and the view model's `changed` signal runs
 * render, which writes its state back into the widgets with their signals blocked. applyWidths
 * runs on each resize and decides margins, whether the toolbar fits one row, and whether rows use
 * the wide layout. Row actions open from a delegate press, from an overlay RowButton or from the
 * keyboard.
 */
#include "features/catalog/presentation/catalogue_list.h"

#include "core/models/predicate_filter_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_header.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/popup_menu.h"
#include "core/widgets/product_photo.h"
#include "core/widgets/row_button.h"
#include "features/catalog/presentation/barcode_label_dialog.h"
#include "features/catalog/presentation/catalogue_row_delegate.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace quillo {

namespace {

// Fixed combo widths, used only while the toolbar fits on one row.
constexpr int kCategoryChoiceWidth = 248;
constexpr int kStockChoiceWidth = 184;

}  // namespace

// The view model is a child of this widget, over the shared `entries` model.
CatalogueList::CatalogueList(LiveListModel<CatalogProduct>* entries, Ports ports, Actions actions,
                             QWidget* parent)
    : QWidget(parent),
      ports_(std::move(ports)),
      actions_(std::move(actions)),
      viewModel_(new CatalogueListViewModel(entries, this)) {
    setObjectName(QStringLiteral("catalogueList"));
    setAccessibleName(QStringLiteral("Catalogue list"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(32, 16, 32, 16);
    content_ = new QWidget(this);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Building must come before render and applyWidths, which use the toolbar, summary, header,
    // list and delegate made here.
    column->addWidget(buildToolbar());
    column->addWidget(buildSummary());
    column->addWidget(buildPanel(), 1);
    outer->addWidget(content_, 1);

    connect(viewModel_, &CatalogueListViewModel::changed, this, &CatalogueList::render);
    render();
    applyWidths();
}

QWidget* CatalogueList::buildToolbar() {
    auto* bar = new QWidget(content_);
    toolbar_ = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    toolbar_->setContentsMargins(0, 0, 0, 0);
    toolbar_->setSpacing(12);

    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("catalogueListSearch"));
    search_->setAccessibleName(QStringLiteral("Search products"));
    search_->setPlaceholderText(QStringLiteral("Search products by name or barcode"));
    search_->setMinimumHeight(40);
    const AppTheme& theme = AppTheme::lightTheme();
    search_->addAction(LineIcons::search(theme.hint), QLineEdit::LeadingPosition);
    QAction* clear = search_->addAction(LineIcons::close(theme.text), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setToolTip(QStringLiteral("Clear search"));
    // The clear action stays hidden until there is text; the textChanged handler below shows it.
    clear->setVisible(false);
    // The action's text would widen its icon button; screen readers get the name instead.
    for (QToolButton* button : search_->findChildren<QToolButton*>())
        if (button->defaultAction() == clear)
            button->setAccessibleName(QStringLiteral("Clear search"));
    // Clearing emits textChanged with empty text, which hides the action again and clears the view
    // model's search.
    connect(clear, &QAction::triggered, search_, &QLineEdit::clear);
    connect(search_, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        viewModel_->setSearchText(text);
    });
    toolbar_->addWidget(search_, 1);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(12);
    category_ = new QComboBox(bar);
    category_->setObjectName(QStringLiteral("catalogueCategory"));
    category_->setAccessibleName(QStringLiteral("Category"));
    category_->setMinimumHeight(40);
    // Index 0 is "All categories"; chooseCategory reads index 0 or below as no category.
    category_->addItem(QStringLiteral("All categories"));
    // `activated` comes only from user choices, so the index changes render makes do not feed back
    // into the view model.
    connect(category_, &QComboBox::activated, this, &CatalogueList::chooseCategory);
    choices->addWidget(category_, 1);

    stock_ = new QComboBox(bar);
    stock_->setObjectName(QStringLiteral("catalogueStock"));
    stock_->setAccessibleName(QStringLiteral("Stock status"));
    stock_->setMinimumHeight(40);
    for (const CatalogueFilter::Stock stock :
         {CatalogueFilter::Stock::all, CatalogueFilter::Stock::low, CatalogueFilter::Stock::out})
        stock_->addItem(CatalogueFilter::stockLabel(stock), int(stock));
    connect(stock_, &QComboBox::activated, this, [this](int index) {
        viewModel_->setStock(CatalogueFilter::Stock(stock_->itemData(index).toInt()));
    });
    choices->addWidget(stock_, 1);
    toolbar_->addLayout(choices);
    return bar;
}

QWidget* CatalogueList::buildSummary() {
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    summary_ = form_parts::label({}, QStringLiteral("body"), row);
    summary_->setObjectName(QStringLiteral("catalogueSummary"));
    layout->addWidget(summary_);
    reset_ = new QPushButton(QStringLiteral("Reset filters"), row);
    reset_->setObjectName(QStringLiteral("resetFilters"));
    reset_->setProperty("variant", QStringLiteral("text"));
    connect(reset_, &QPushButton::clicked, this, [this] { viewModel_->resetFilters(); });
    layout->addWidget(reset_);
    layout->addStretch(1);
    labels_ = new QPushButton(row);
    labels_->setObjectName(QStringLiteral("printShelfLabels"));
    labels_->setProperty("variant", QStringLiteral("outlined"));
    labels_->setIcon(LineIcons::printer(AppTheme::lightTheme().primary));
    // Prints labels for what the view model reports as shown; printLabels does nothing with an
    // empty list.
    connect(labels_, &QPushButton::clicked, this,
            [this] { printLabels(viewModel_->shownLabels()); });
    layout->addWidget(labels_);
    return row;
}

QWidget* CatalogueList::buildPanel() {
    auto* panel = new QFrame(content_);
    panel->setObjectName(QStringLiteral("catalogueListPanel"));
    panel->setProperty("card", true);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    // The header takes the delegate's padding, gap and column widths so its titles line up with
    // the painted columns.
    header_ = new ListHeader(QStringLiteral("catalogueListHeader"), CatalogueRowDelegate::kPad,
                             CatalogueRowDelegate::kPad, panel);
    header_->setColumnGap(CatalogueRowDelegate::kColumnGap);
    header_->addColumn(QStringLiteral("PRODUCT"), 1);
    header_->addFixedColumn(QStringLiteral("CATEGORY"), CatalogueRowDelegate::kCategoryWidth)
        ->setObjectName(QStringLiteral("catalogueHeadCategory"));
    header_->addFixedColumn(QStringLiteral("STOCK"), CatalogueRowDelegate::kStockWidth)
        ->setObjectName(QStringLiteral("catalogueHeadStock"));
    header_
        ->addFixedColumn(QStringLiteral("SELLING PRICE"), CatalogueRowDelegate::kPriceWidth,
                         Qt::AlignRight | Qt::AlignVCenter)
        ->setObjectName(QStringLiteral("catalogueHeadPrice"));
    // A spacer takes no layout spacing beside it: the gap before the actions column is its own.
    header_->addBlank(CatalogueRowDelegate::kColumnGap + CatalogueRowDelegate::kActions);
    column->addWidget(header_);

    list_ = new QListView(panel);
    list_->setObjectName(QStringLiteral("catalogueRows"));
    list_->setAccessibleName(QStringLiteral("Products"));
    list_->setProperty("plain", true);
    list_->setFrameShape(QFrame::NoFrame);
    // A row grows to show its name and every badge, so rows differ in height; they are laid out
    // in batches so that a large catalogue stays smooth.
    list_->setLayoutMode(QListView::Batched);
    // The view lays out 500 rows per batch.
    list_->setBatchSize(500);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by pixels suits rows of differing heights.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With mouse tracking on, move events reach the view even with no button held.
    list_->setMouseTracking(true);
    delegate_ = new CatalogueRowDelegate(viewModel_, list_);
    // Each picture address is fetched at most once per list. It is recorded before the fetch and
    // nothing here removes it, so a failed download is not retried.
    delegate_->setPictureWanted([this](const QString& address) {
        if (picturesAsked_.contains(address)) return;
        picturesAsked_.insert(address);
        fetchPicture(address);
    });
    list_->setItemDelegate(delegate_);
    list_->setModel(viewModel_->shown());
    // The list itself gets key presses for Enter and the menu keys, and its viewport gets resizes
    // for relayout.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    // A pressed row opens its product for editing when an onEdit action was given.
    connect(delegate_, &CatalogueRowDelegate::rowPressed, this, [this](int shownRow) {
        if (actions_.onEdit) actions_.onEdit(viewModel_->shownAt(shownRow));
    });
    connect(delegate_, &CatalogueRowDelegate::actionsPressed, this, &CatalogueList::showActions);
    // The painted "⋮" of the row in hand is a real button, for Tab and screen readers; as the
    // theme's icon buttons go, it is a little larger than the painted circle it stands on.
    auto* rowActions = new RowButton(
        QStringLiteral("Product actions"), list_,
        [this](const QModelIndex& index, const QRect& row) {
            // The button covers the delegate's actions rect grown by 2 px on each side, so a 32 ×
            // 32 circle gives a 36 × 36 button. An invalid index gives an empty rect.
            return index.isValid() ? delegate_->layout(row).actions.adjusted(-2, -2, 2, 2)
                                   : QRect();
        },
        [this](const QModelIndex& index) { return viewModel_->shownAt(index.row()).name; });
    rowActions->setObjectName(QStringLiteral("catalogueRowActions"));
    rowActions->setText(QString());
    rowActions->setProperty("variant", QStringLiteral("icon"));
    rowActions->setIcon(LineIcons::moreVertical(AppTheme::lightTheme().secondaryText));
    rowActions->setIconSize(QSize(20, 20));
    connect(rowActions, &RowButton::pressedOn, this,
            [this](const QModelIndex& index) { openActions(index.row()); });
    // The catalogue home shows the whole list's loading, failure and emptiness; here only a
    // filter that lets nothing through comes to the empty state.
    rows_ = new ListStateView(list_, viewModel_->entries(), viewModel_->shown(), panel);
    rows_->setObjectName(QStringLiteral("catalogueRowsState"));
    rows_->setEmptyWidget(buildNoMatch());
    column->addWidget(rows_, 1);
    return panel;
}

QWidget* CatalogueList::buildNoMatch() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("catalogueNoMatch"));
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(
        form_parts::iconLabel(LineIcons::searchOff(AppTheme::lightTheme().secondaryText), 48, box));
    auto* title = form_parts::label(QStringLiteral("No products match your filters"),
                                    QStringLiteral("dialogTitle"), box);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* hint = form_parts::label(QStringLiteral("Try a different name, barcode or category."),
                                   QStringLiteral("body"), box);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* clear = new QPushButton(QStringLiteral("Clear all filters"), box);
    clear->setObjectName(QStringLiteral("clearAllFilters"));
    clear->setProperty("variant", QStringLiteral("outlined"));
    connect(clear, &QPushButton::clicked, this, [this] { viewModel_->resetFilters(); });
    column->addSpacing(8);
    column->addWidget(clear, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

// Wide or narrow is stored in the delegate, which applyWidths sets.
bool CatalogueList::isWide() const {
    return delegate_->isWide();
}

void CatalogueList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidths();
}

void CatalogueList::applyWidths() {
    // Side margins of 32 (20 on a narrow window); past the widest content, it stays centred.
    const int margin = width() >= 800 ? 32 : 20;
    // The content is capped at kMaxContentWidth and the rest is split between the sides. If width
    // − content is 301, the left side gets 150 and the right 151.
    const int content = qMin(kMaxContentWidth, width() - 2 * margin);
    const int side = qMax(margin, (width() - content) / 2);
    layout()->setContentsMargins(side, 16, width() - content - side, 16);

    // A toolbar that does not fit one row stacks the search above the two choices.
    toolbarOneRow_ = content >= kOneRowToolbar;
    const QBoxLayout::Direction direction =
        toolbarOneRow_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (toolbar_->direction() != direction) toolbar_->setDirection(direction);
    const bool oneRow = toolbarOneRow_;
    if (oneRow) {
        category_->setFixedWidth(kCategoryChoiceWidth);
        stock_->setFixedWidth(kStockChoiceWidth);
    } else {
        for (QComboBox* choice : {category_, stock_}) {
            // Releasing the fixed widths lets the combos stretch in the stacked toolbar.
            choice->setMinimumWidth(0);
            choice->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }

    const bool wide = content >= kWideContent;
    // The rows are laid out again only when the layout flips, since their heights change with it.
    if (wide != delegate_->isWide()) {
        delegate_->setWide(wide);
        list_->doItemsLayout();
        list_->viewport()->update();
    }
    // The column header shows only in the wide layout.
    header_->setVisible(wide);
    // The header lines up with the rows, which give up the scroll bar's width.
    const int scrollBar =
        list_->verticalScrollBar()->isVisible() ? list_->verticalScrollBar()->width() : 0;
    header_->setSides(CatalogueRowDelegate::kPad, CatalogueRowDelegate::kPad + scrollBar);
}

void CatalogueList::render() {
    const CatalogueListViewModel& vm = *viewModel_;
    summary_->setText(vm.summaryText());
    reset_->setVisible(vm.filtersActive());
    labels_->setText(vm.labelButtonText());
    labels_->setEnabled(vm.canPrintLabels());

    {
        // With signals blocked, writing the text back does not reach setSearchText again. The text
        // is set only when it differs, since setText would move the cursor while typing.
        const QSignalBlocker quiet(search_);
        if (search_->text() != vm.filter().searchText) search_->setText(vm.filter().searchText);
    }
    // The category items are rebuilt only when the options change, each carrying its category as
    // item data.
    if (vm.categoryOptions() != shownOptions_) {
        shownOptions_ = vm.categoryOptions();
        const QSignalBlocker quiet(category_);
        category_->clear();
        category_->addItem(QStringLiteral("All categories"));
        for (const QString& option : shownOptions_) category_->addItem(option, option);
    }
    {
        // A remembered choice whose category is gone shows "All categories" until it returns.
        const QSignalBlocker quiet(category_);
        // A category missing from the items gives −1 from findData, which qMax turns into 0, "All
        // categories".
        const int at = vm.effectiveCategory() ? category_->findData(*vm.effectiveCategory()) : 0;
        category_->setCurrentIndex(qMax(0, at));
    }
    {
        const QSignalBlocker quiet(stock_);
        stock_->setCurrentIndex(stock_->findData(int(vm.filter().stock)));
    }
    // The clear action is synced here because textChanged was blocked above.
    for (QAction* action : search_->actions())
        if (action->objectName() == QLatin1String("clearSearch"))
            action->setVisible(!search_->text().isEmpty());
}

void CatalogueList::chooseCategory(int index) {
    // −1 (no item) and 0 ("All categories") both clear the category.
    if (index <= 0)
        viewModel_->setCategory(std::nullopt);
    else
        viewModel_->setCategory(category_->itemData(index).toString());
}

bool CatalogueList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) {
        // The heights follow the width: lay the rows out again once the resizing has settled.
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Only width changes matter. Several resizes in one pass of the event loop give one
        // relayout, since the pending flag stops a second timer.
        if (resize->size().width() != resize->oldSize().width() && !relayoutPending_) {
            relayoutPending_ = true;
            QTimer::singleShot(0, this, [this] {
                relayoutPending_ = false;
                list_->doItemsLayout();
            });
        }
        // Returning false lets the viewport handle its resize as usual.
        return false;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = list_->currentIndex();
        // Without a current row, keys go to the list as usual.
        if (!current.isValid()) return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (actions_.onEdit) actions_.onEdit(viewModel_->shownAt(current.row()));
            // Returning true keeps Enter from reaching the list.
            return true;
        }
        // The Menu key or Shift+F10 opens the current row's actions.
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() & Qt::ShiftModifier)) {
            openActions(current.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CatalogueList::openActions(int shownRow) {
    // Rows outside the filtered model are ignored.
    if (shownRow < 0 || shownRow >= viewModel_->shownCount()) return;
    const QModelIndex index = viewModel_->shown()->index(shownRow, 0);
    // Scrolling comes first so that visualRect gives an on-screen rect to anchor the menu to.
    list_->scrollTo(index);
    showActions(shownRow, delegate_->layout(list_->visualRect(index)).actions);
}

void CatalogueList::showActions(int shownRow, const QRect& at) {
    // The product is copied, and the menu's callbacks capture that copy, so they act on it even if
    // the list changes while the menu is open.
    const CatalogProduct product = viewModel_->shownAt(shownRow);
    // Once the list is gone, a chosen menu entry does nothing.
    QPointer<CatalogueList> self(this);
    PopupMenu::open(list_->viewport(), at, CatalogueListViewModel::actionsTooltip(product),
                    {{.name = QStringLiteral("print_label"),
                      .text = QStringLiteral("Print shelf label"),
                      .run =
                          [self, product] {
                              if (self) self->printLabels({BarcodeLabelItem::fromProduct(product)});
                          }},
                     {.name = QStringLiteral("edit"),
                      .text = QStringLiteral("Edit product"),
                      .run =
                          [self, product] {
                              if (self && self->actions_.onEdit) self->actions_.onEdit(product);
                          }},
                     {.name = QStringLiteral("deactivate"),
                      .text = QStringLiteral("Deactivate"),
                      .run =
                          [self, product] {
                              if (self && self->actions_.onDeactivate)
                                  self->actions_.onDeactivate(product);
                          },
                      .destructive = true}});
}

void CatalogueList::printLabels(std::vector<BarcodeLabelItem> items) {
    // With no labels, no dialog opens.
    if (items.empty()) return;
    // The dialog prints or saves by itself and reports its own failures.
    BarcodeLabelDialog::show(this, std::move(items), ports_.clock, ports_.urlOpener,
                             ports_.documentFolder);
}

// The address is taken by value, so it lives in the coroutine frame while the download runs.
QCoro::Task<> CatalogueList::fetchPicture(QString address) {
    QPointer<CatalogueList> self(this);
    QCoro::Task<QPixmap> downloading = ProductPhoto::downloadPicture(&ports_.http, address);
    const QPixmap picture = co_await downloading;
    // A non-null picture only triggers a repaint of the visible rows; this coroutine keeps no copy
    // of it.
    if (self && !picture.isNull()) self->list_->viewport()->update();
}

}  // namespace quillo
