/*
 * Filters an in-memory product list by a chosen category and a search text, lists the distinct
 * categories, and turns typed barcodes into scans. setCatalogue stores a pointer the model does
 * not own, and every later read goes through it. searchChanged and chooseCategory update the
 * filter state and emit filterChanged, after which filtered() and passes() read that state. A
 * search text that exactly matches a barcode is cleared and handed back for scanning, while submit
 * chooses between a scan code and the single product the filter leaves.
 */
#include "features/checkout/presentation/catalogue_panel_view_model.h"

namespace quillo {

namespace {

bool trimmedEquals(const std::optional<QString>& value, const QString& text) {
    return value && value->trimmed() == text;
}

}  // namespace

CataloguePanelViewModel::CataloguePanelViewModel(QObject* parent) : QObject(parent) {}

QStringList CataloguePanelViewModel::extractCategories(const CatalogueRows& products) {
    // kAll always comes first; names are trimmed and kept once, in the order first met, so "
    // Fresh" and "Fresh" give one chip.
    QStringList names{kAll};
    for (const CatalogProduct& p : products) {
        if (!p.categoryName) continue;
        const QString name = p.categoryName->trimmed();
        if (!name.isEmpty() && !names.contains(name)) names << name;
    }
    return names;
}

CataloguePanelViewModel::Badge CataloguePanelViewModel::stockBadge(qint64 stock, qint64 reorder) {
    if (stock < 1) return {QStringLiteral("Out of stock"), MessageKind::Error};
    // A stock at or under its reorder level, or at 5 or fewer, warns: stock 4 with reorder 2 gives
    // "4 left", while stock 12 with reorder 3 gives "12 in stock".
    if (stock <= reorder || stock <= 5)
        return {QStringLiteral("%1 left").arg(stock), MessageKind::Warning};
    return {QStringLiteral("%1 in stock").arg(stock), MessageKind::Success};
}

void CataloguePanelViewModel::setCatalogue(const CatalogueRows* catalogue) {
    catalogue_ = catalogue;
}

bool CataloguePanelViewModel::passes(const CatalogProduct& p) const {
    if (selectedCategory_ != kAll &&
        !(p.categoryName && p.categoryName->trimmed() == selectedCategory_))
        return false;
    if (searchQuery_.isEmpty()) return true;
    if (p.name.contains(searchQuery_, Qt::CaseInsensitive)) return true;
    // Barcodes are matched as typed: letter case counts.
    return p.barcode && p.barcode->contains(searchQuery_, Qt::CaseSensitive);
}

std::vector<CatalogProduct> CataloguePanelViewModel::filtered() const {
    std::vector<CatalogProduct> out;
    if (!catalogue_) return out;
    for (const CatalogProduct& p : *catalogue_)
        if (passes(p)) out.push_back(p);
    return out;
}

std::optional<QString> CataloguePanelViewModel::searchChanged(const QString& text) {
    const QString query = text.trimmed();
    if (query != searchQuery_) {
        searchQuery_ = query;
        emit filterChanged();
    }
    // The filter is updated first; only a text of 8 or more characters that equals a barcode after
    // trimming clears the search again and returns the code.
    if (query.size() < kBarcodeMinLength || !catalogue_) return std::nullopt;
    for (const CatalogProduct& p : *catalogue_)
        if (trimmedEquals(p.barcode, query)) {
            searchQuery_.clear();
            emit filterChanged();
            return query;
        }
    return std::nullopt;
}

CataloguePanelViewModel::Submit CataloguePanelViewModel::submit(const QString& text) const {
    const QString code = text.trimmed();
    if (code.isEmpty() || !catalogue_) return {};
    // An exact barcode or product id takes priority over the filter and returns only a scan code.
    for (const CatalogProduct& p : *catalogue_)
        if (trimmedEquals(p.barcode, code) || p.id.trimmed() == code) return {code, std::nullopt};
    // A product is added only when exactly one passes the filter; a second match, or none at all,
    // returns an empty Submit.
    std::optional<CatalogProduct> only;
    for (const CatalogProduct& p : *catalogue_) {
        if (!passes(p)) continue;
        if (only) return {};
        only = p;
    }
    return {std::nullopt, only};
}

void CataloguePanelViewModel::chooseCategory(const QString& category) {
    if (category == selectedCategory_) return;
    selectedCategory_ = category;
    emit filterChanged();
}

}  // namespace quillo
