/*
 * Keeps the catalogue filter, turns it into criteria over the live rows, and drives a predicate
 * filter model whose rows are the shown list. Each setter stores the new filter value and calls
 * refresh(), as do the live list's change signals. refresh() rebuilds the criteria, replaces the
 * predicate only when the test itself changes, and always emits changed() so the screen can read
 * counts and texts again. The static badge and text helpers depend only on the product passed in,
 * so the row delegate calls them while painting.
 */
#include "features/catalog/presentation/catalogue_list_view_model.h"

#include "core/domain/money.h"
#include "core/models/predicate_filter_model.h"

namespace quillo {

CatalogueListViewModel::CatalogueListViewModel(LiveListModel<CatalogProduct>* entries,
                                               QObject* parent)
    : QObject(parent), entries_(entries), shown_(new PredicateFilterModel(this)) {
    shown_->setSourceModel(entries_);
    // Connected after the filter model, so the counts are current when the screen hears of it.
    const auto entriesChanged = [this] { refresh(); };
    connect(entries_, &QAbstractItemModel::modelReset, this, entriesChanged);
    connect(entries_, &QAbstractItemModel::layoutChanged, this, entriesChanged);
    connect(entries_, &QAbstractItemModel::rowsInserted, this, entriesChanged);
    connect(entries_, &QAbstractItemModel::rowsRemoved, this, entriesChanged);
    connect(entries_, &QAbstractItemModel::dataChanged, this, entriesChanged);
    connect(entries_, &KeyedListModel::stateChanged, this, entriesChanged);
    // The first refresh() always installs a predicate, because applied_ starts false.
    refresh();
}

// The shown row is mapped through the filter model to its source row, so shownRow must lie in
// 0..shownCount()-1.
const CatalogProduct& CatalogueListViewModel::shownAt(int shownRow) const {
    return entries_->rowAt(shown_->mapToSource(shown_->index(shownRow, 0)).row());
}

void CatalogueListViewModel::setSearchText(const QString& text) {
    // An unchanged value returns early, so retyping the same text or choosing the same option
    // emits no changed().
    if (text == filter_.searchText) return;
    filter_.searchText = text;
    refresh();
}

void CatalogueListViewModel::setCategory(std::optional<QString> category) {
    if (category == filter_.selectedCategory) return;
    filter_.selectedCategory = std::move(category);
    refresh();
}

void CatalogueListViewModel::setStock(CatalogueFilter::Stock stock) {
    if (stock == filter_.stock) return;
    filter_.stock = stock;
    refresh();
}

void CatalogueListViewModel::resetFilters() {
    // Unlike the setters, this always refreshes and emits, even when the filter was already at its
    // defaults.
    filter_ = CatalogueFilter{};
    refresh();
}

void CatalogueListViewModel::refresh() {
    // The criteria come from the current rows as well as the filter, so the category options and
    // the effective category follow the live list.
    CatalogueFilter::Criteria next = filter_.criteria(entries_->rows());
    // A changed row is tested again by the filter model itself; the whole list only when what
    // the filter asks has changed (a keystroke, or the chosen category leaving or returning).
    const bool retest = !applied_ || next.effectiveCategory != criteria_.effectiveCategory ||
                        next.query != criteria_.query || next.stock != criteria_.stock;
    criteria_ = std::move(next);
    if (retest) {
        applied_ = true;
        // With no filter active, the predicate is cleared rather than set to one that accepts
        // everything. The lambda captures a copy of the criteria, so the installed test stays
        // fixed until the next retest.
        if (!criteria_.filtersActive())
            shown_->setPredicate({});
        else
            shown_->setPredicate(entries_->rowPredicate(
                [c = criteria_](const CatalogProduct& product) { return c.accepts(product); }));
    }
    // This is emitted even when nothing was retested, because a row change can still move the
    // counts and the options.
    emit changed();
}

int CatalogueListViewModel::shownCount() const {
    return shown_->rowCount();
}

int CatalogueListViewModel::totalCount() const {
    return entries_->rowCount();
}

QString CatalogueListViewModel::summaryText() const {
    const QString total = QString::number(totalCount()) + QStringLiteral(" products");
    if (!filtersActive()) return total;
    return QString::number(shownCount()) + QStringLiteral(" of ") + total;
}

QString CatalogueListViewModel::labelButtonText() const {
    return QStringLiteral("Print Shelf Labels (") + QString::number(shownCount()) +
           QLatin1Char(')');
}

std::vector<BarcodeLabelItem> CatalogueListViewModel::shownLabels() const {
    std::vector<BarcodeLabelItem> items;
    const int count = shownCount();
    items.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row)
        items.push_back(BarcodeLabelItem::fromProduct(shownAt(row)).copyWith(1));
    return items;
}

CatalogueListViewModel::Badge CatalogueListViewModel::stockBadge(const CatalogProduct& product) {
    // If stockState judges 4 on hand as low, the badge reads "4 · Low stock", filled in the
    // warning tone. An in-stock product gets a plain badge such as "12 in stock".
    switch (CatalogueFilter::stockState(product.stockOnHand, product.reorderLevel)) {
        case CatalogueFilter::StockState::outOfStock:
            return {QStringLiteral("Out of stock"), MessageKind::Error, true};
        case CatalogueFilter::StockState::lowStock:
            return {QString::number(product.stockOnHand) + QStringLiteral(" · Low stock"),
                    MessageKind::Warning, true};
        case CatalogueFilter::StockState::inStock:
            break;
    }
    return {QString::number(product.stockOnHand) + QStringLiteral(" in stock"),
            MessageKind::Default, false};
}

QString CatalogueListViewModel::categoryBadge(const CatalogProduct& product) {
    const QString name = CatalogueFilter::trimmedCategory(product);
    return name.isEmpty() ? QStringLiteral("Uncategorised") : name;
}

std::vector<CatalogueListViewModel::Badge> CatalogueListViewModel::detailBadges(
    const CatalogProduct& product) {
    std::vector<Badge> badges;
    // The type must be exactly "BUNDLE". The wholesale badge shows whenever a wholesale price is
    // present, zero included, and the tax badge always comes last, so the list holds one to three
    // badges.
    if (product.productType == QLatin1String("BUNDLE"))
        badges.push_back({QStringLiteral("BUNDLE"), MessageKind::Accent, true});
    if (product.wholesalePriceKobo)
        badges.push_back(
            {QStringLiteral("Wholesale: ") + Money::formatNaira(*product.wholesalePriceKobo),
             MessageKind::Accent, true});
    badges.push_back(product.isTaxable
                         ? Badge{QStringLiteral("Taxable"), MessageKind::Default, true}
                         : Badge{QStringLiteral("Tax exempt"), MessageKind::Default, true});
    return badges;
}

QString CatalogueListViewModel::barcodeText(const CatalogProduct& product) {
    // An empty barcode is treated the same as no barcode.
    return product.barcode && !product.barcode->isEmpty() ? *product.barcode
                                                          : QStringLiteral("No barcode");
}

QString CatalogueListViewModel::priceText(const CatalogProduct& product) {
    return Money::formatNaira(product.sellingPriceKobo);
}

QString CatalogueListViewModel::actionsTooltip(const CatalogProduct& product) {
    return QStringLiteral("Actions for ") + product.name;
}

}  // namespace quillo
