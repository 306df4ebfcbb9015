/*
 * Builds and drives the catalogue column of the selling screen: a head (banner, search box,
 * category chips) over a ListStateView that switches between loading, failed, no-match and the
 * product grid. Rows reach it through setCatalogue, which loads them into a LiveListModel. A
 * PredicateFilterModel asks the view model's passes for each row, and the view model's
 * filterChanged re-runs refilter. Search edits and Enter go to the view model, whose answer (a
 * scanned code or a product to add) is passed on through the Actions callbacks. Tile size is
 * recomputed from the grid's width whenever the panel or viewport resizes or the shown page
 * changes.
 */
#include "features/checkout/presentation/catalogue_panel.h"

#include "core/domain/money.h"
#include "core/models/predicate_filter_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "features/checkout/presentation/product_tile_delegate.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

// The no-match page: an icon, a title and a hint centred between two equal stretches, all owned by
// the returned box.
QWidget* emptyState(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("catalogueEmpty"));
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(
        form_parts::iconLabel(LineIcons::searchOff(AppTheme::lightTheme().hint), 56, box));
    auto* title = new QLabel(QStringLiteral("No matching products found"), box);
    title->setProperty("role", QStringLiteral("state"));
    title->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(
        QStringLiteral("Try adjusting your search query or selecting a different category."), box);
    hint->setProperty("role", QStringLiteral("hint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(hint);
    column->addStretch(1);
    return box;
}

}  // namespace

// The view model holds a pointer to catalogue_, so it always reads the rows setCatalogue last
// copied in; the head stays hidden until a catalogue first shows.
CataloguePanel::CataloguePanel(Actions actions, QWidget* banner, QWidget* parent)
    : QFrame(parent), actions_(std::move(actions)), viewModel_(new CataloguePanelViewModel(this)) {
    setObjectName(QStringLiteral("cataloguePanel"));
    setAccessibleName(QStringLiteral("Products"));
    viewModel_->setCatalogue(&catalogue_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    head_ = new QWidget(this);
    auto* headColumn = new QVBoxLayout(head_);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(10);
    if (banner) headColumn->addWidget(banner);

    search_ = new QLineEdit(head_);
    search_->setObjectName(QStringLiteral("catalogueSearch"));
    search_->setAccessibleName(QStringLiteral("Search products"));
    search_->setPlaceholderText(QStringLiteral("Search products by name or scan barcode…"));
    search_->setClearButtonEnabled(true);
    // The clear button is a QToolButton child made by setClearButtonEnabled, so this naming loop
    // must come after that call.
    for (QToolButton* clear : search_->findChildren<QToolButton*>())
        clear->setAccessibleName(QStringLiteral("Clear search"));
    search_->setMinimumHeight(40);
    connect(search_, &QLineEdit::textChanged, this, &CataloguePanel::searchEdited);
    connect(search_, &QLineEdit::returnPressed, this, &CataloguePanel::submitSearch);
    headColumn->addWidget(search_);

    chips_ = new ChipRow(head_);
    chips_->setObjectName(QStringLiteral("categoryChips"));
    chips_->setAccessibleName(QStringLiteral("Categories"));
    connect(chips_, &ChipRow::selectionChanged, viewModel_,
            &CataloguePanelViewModel::chooseCategory);
    headColumn->addWidget(chips_);
    head_->hide();
    column->addWidget(head_);

    // Rows are keyed by product id; the single column gives the whole product under kProductRole
    // for the delegate, and the name for display and accessibility.
    products_ = new LiveListModel<CatalogProduct>(
        [](const CatalogProduct& p) { return p.id; },
        {{QStringLiteral("Product"),
          [](const CatalogProduct& p, int role) -> QVariant {
              if (role == ProductTileDelegate::kProductRole) return QVariant::fromValue(p);
              if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return p.name;
              return {};
          }}},
        this);
    filter_ = new PredicateFilterModel(this);
    filter_->setSourceModel(products_);
    filter_->setPredicate(products_->rowPredicate(
        [vm = viewModel_](const CatalogProduct& p) { return vm->passes(p); }));

    grid_ = new QListView;
    grid_->setObjectName(QStringLiteral("productGrid"));
    grid_->setAccessibleName(QStringLiteral("Product grid"));
    grid_->setViewMode(QListView::IconMode);
    grid_->setMovement(QListView::Static);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setUniformItemSizes(true);
    grid_->setSpacing(kSpacing);
    // Batched layout places items 500 at a time, so a large catalogue does not hold up the first
    // paint.
    grid_->setLayoutMode(QListView::Batched);
    grid_->setBatchSize(500);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setMouseTracking(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    delegate_ = new ProductTileDelegate(grid_);
    grid_->setItemDelegate(delegate_);
    grid_->setModel(filter_);
    connect(grid_, &QListView::clicked, this, &CataloguePanel::tileClicked);
    // The grid is sized only while it is the shown page: its tiles follow its own viewport, not
    // the panel, so a grid that was behind the empty state or the spinner comes back full size.
    grid_->viewport()->installEventFilter(this);

    // Loading until the first catalogue; setCatalogue picks the page from then on.
    state_ = new ListStateView(grid_, this);
    state_->setObjectName(QStringLiteral("catalogueState"));
    state_->setEmptyWidget(emptyState(state_));
    // The store's own words alone tell a cashier little.
    state_->setFailurePrefix(QStringLiteral("Could not load products: "));
    // Retry does nothing when no readAgain action was given.
    state_->setRetry([this] {
        if (actions_.readAgain) actions_.readAgain();
    });
    column->addWidget(state_, 1);
    // A page switch can bring the grid back after it was hidden, so its tiles are sized again.
    connect(state_, &QStackedWidget::currentChanged, this, &CataloguePanel::layoutTiles);

    connect(viewModel_, &CataloguePanelViewModel::filterChanged, this, &CataloguePanel::refilter);
}

void CataloguePanel::setCatalogue(const std::optional<CatalogueRows>& catalogue,
                                  const std::optional<QString>& failure) {
    // While loading or failed the head hides; the failed page is redrawn only when it is not
    // already showing or its message changed, and failure_ drops back to empty while loading.
    if (failure || !catalogue) {
        head_->hide();
        if (!failure)
            state_->showLoading();
        else if (state_->showing() != ListStateView::Showing::Failed || *failure != failure_)
            state_->showFailed(*failure);
        failure_ = failure.value_or(QString());
        return;
    }
    // First catalogue or changed rows: the chips are rebuilt only when the category names differ,
    // with signals blocked so setChips does not reach chooseCategory.
    if (!loaded_ || *catalogue != catalogue_) {
        loaded_ = true;
        catalogue_ = *catalogue;
        const QStringList names = CataloguePanelViewModel::extractCategories(catalogue_);
        if (names != chipNames_) {
            chipNames_ = names;
            QList<ChipRow::Chip> chips;
            for (const QString& name : names) chips.append({name, name});
            const QSignalBlocker quiet(chips_);
            chips_->setChips(chips);
        }
        products_->setRows(catalogue_.toVector());
        refilter();
    }
    // Only when leaving the loading or failed page; otherwise refilter has already chosen between
    // grid and no-match.
    if (!showsCatalogue()) {
        head_->show();
        showResults();
    }
}

bool CataloguePanel::showsCatalogue() const {
    const ListStateView::Showing showing = state_->showing();
    return showing == ListStateView::Showing::List || showing == ListStateView::Showing::Empty;
}

void CataloguePanel::refilter() {
    filter_->setPredicate(products_->rowPredicate(
        [vm = viewModel_](const CatalogProduct& p) { return vm->passes(p); }));
    // A chosen category that is gone keeps filtering, with no chip lit.
    const QSignalBlocker quiet(chips_);
    // Blocked so lighting the chip does not echo back into chooseCategory; a category absent from
    // the chips leaves the row unchanged.
    if (chipNames_.contains(viewModel_->selectedCategory()))
        chips_->setSelectedKey(viewModel_->selectedCategory());
    // Keeps a filter change from replacing the loading or failed page.
    if (showsCatalogue()) showResults();
}

void CataloguePanel::showResults() {
    if (filter_->rowCount() == 0)
        state_->showEmpty();
    else
        state_->showList();
}

void CataloguePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutTiles();
}

bool CataloguePanel::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the grid's viewport matter here; every event still goes on to the base
    // filter.
    if (watched == grid_->viewport() && event->type() == QEvent::Resize) layoutTiles();
    return QFrame::eventFilter(watched, event);
}

void CataloguePanel::layoutTiles() {
    // The view lays its items out in the room it would have with its scroll bar showing, even
    // while the bar is hidden: tiles sized to the visible width would wrap a column early.
    const int scrollBar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                      grid_->verticalScrollBar());
    // Example: a maximum viewport width of 800 and a 15-pixel bar give available 785.
    const int available = grid_->maximumViewportSize().width() - scrollBar;
    // Skips the work before the viewport has a width, when there is no room, or when the width is
    // the one already laid out.
    if (grid_->viewport()->width() <= 0 || available <= 0 || available == laidOutWidth_) return;
    laidOutWidth_ = available;
    // The view puts the spacing before every tile and above every row; the row wraps once a tile
    // and its spacing would pass the room's last pixel. As many columns as keep each tile at most
    // its widest share what is left.
    const int room = available - kSpacing - 1;
    const int step = kMaxTileWidth + kSpacing;
    const int columns = qMax(1, (room + step - 1) / step);
    const int tileWidth = qMax(1, qMin(kMaxTileWidth, room / columns - kSpacing));
    delegate_->setTileSize(QSize(tileWidth, int(tileWidth / kAspect)));
    grid_->doItemsLayout();
}

void CataloguePanel::searchEdited(const QString& text) {
    // Set around search_->clear() below, whose textChanged would otherwise come back in here.
    if (clearingSearch_) return;
    // The view model returns a code when the typed text counts as a scan; the box is then emptied
    // before the code is processed.
    if (const std::optional<QString> code = viewModel_->searchChanged(text)) {
        // Not with blocked signals: the box's clear button hides on the text change.
        clearingSearch_ = true;
        search_->clear();
        clearingSearch_ = false;
        if (actions_.processScanned) actions_.processScanned(*code);
    }
}

void CataloguePanel::submitSearch() {
    const CataloguePanelViewModel::Submit submit = viewModel_->submit(search_->text());
    // Neither a scan nor a product: the typed text stays in the box.
    if (!submit.scan && !submit.add) return;
    search_->clear();
    if (submit.scan) {
        if (actions_.processScanned) actions_.processScanned(*submit.scan);
        return;
    }
    // The "Added" message shows only when an add action exists and it accepted the product.
    if (actions_.add && actions_.add(*submit.add) && actions_.showAdded)
        actions_.showAdded(QStringLiteral("Added: ") + submit.add->name);
}

void CataloguePanel::tileClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The tile's product comes whole from the role the model's column fills.
    const CatalogProduct p = index.data(ProductTileDelegate::kProductRole).value<CatalogProduct>();
    // Tiles of products out of stock do not react.
    if (p.stockOnHand < 1) return;
    if (actions_.add) actions_.add(p);
}

}  // namespace quillo
