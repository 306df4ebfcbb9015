/*
 * Applies the catalogue toolbar's filter in memory. criteria() derives the category options and
 * the effective category from the current entries and normalises the search text. shown() then
 * keeps each entry that Criteria::accepts allows, in the original order. The criteria are built
 * once for each shown() call, not once for each product.
 */
#include "features/catalog/presentation/models/catalogue_filter.h"

#include <QSet>

#include <algorithm>

namespace quillo {

// With a reorder level of 5, a stock of 0 or less is out, 1 to 5 is low, and 6 or more is in
// stock. With a reorder level of 0, a stock of 1 is already in stock.
CatalogueFilter::StockState CatalogueFilter::stockState(qint64 stockOnHand, qint64 reorderLevel) {
    if (stockOnHand < 1) return StockState::outOfStock;
    if (stockOnHand <= reorderLevel) return StockState::lowStock;
    return StockState::inStock;
}

QString CatalogueFilter::trimmedCategory(const CatalogProduct& product) {
    return product.categoryName ? product.categoryName->trimmed() : QString();
}

// Names are trimmed before the set removes duplicates, so " Tea" and "Tea" make one option; blank
// names are skipped.
QStringList CatalogueFilter::categoryOptions(const std::vector<CatalogProduct>& entries) {
    QSet<QString> seen;
    for (const CatalogProduct& product : entries) {
        QString name = trimmedCategory(product);
        if (!name.isEmpty()) seen.insert(std::move(name));
    }
    QStringList options(seen.begin(), seen.end());
    // By character code, never by locale: "Tea" sorts before "sugar".
    std::sort(options.begin(), options.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return options;
}

QString CatalogueFilter::stockLabel(Stock stock) {
    switch (stock) {
        case Stock::low:
            return QStringLiteral("Low stock");
        case Stock::out:
            return QStringLiteral("Out of stock");
        case Stock::all:
            // Stock::all falls through to the label after the switch.
            break;
    }
    return QStringLiteral("All stock");
}

CatalogueFilter::Criteria CatalogueFilter::criteria(
    const std::vector<CatalogProduct>& entries) const {
    Criteria c;
    c.categoryOptions = categoryOptions(entries);
    // A selected category filters only while some product carries it; otherwise no category filter
    // applies, but selectedCategory is left untouched.
    if (selectedCategory && c.categoryOptions.contains(*selectedCategory))
        c.effectiveCategory = selectedCategory;
    c.query = searchText.trimmed().toLower();
    c.stock = stock;
    return c;
}

std::vector<CatalogProduct> CatalogueFilter::shown(
    const std::vector<CatalogProduct>& entries) const {
    const Criteria c = criteria(entries);
    std::vector<CatalogProduct> out;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(out),
                 [&c](const CatalogProduct& product) { return c.accepts(product); });
    return out;
}

bool CatalogueFilter::Criteria::accepts(const CatalogProduct& product) const {
    if (stock != Stock::all) {
        const StockState state = stockState(product.stockOnHand, product.reorderLevel);
        if (stock == Stock::low && state != StockState::lowStock) return false;
        if (stock == Stock::out && state != StockState::outOfStock) return false;
    }
    // After trimming, the product's category must match the chosen name exactly, including letter
    // case.
    if (effectiveCategory && trimmedCategory(product) != *effectiveCategory) return false;
    if (query.isEmpty()) return true;
    // Case-insensitive matching folds every script's capitals, so "é" finds "É", and it needs
    // no lower-case copy of each name per keystroke.
    return product.name.contains(query, Qt::CaseInsensitive) ||
           (product.barcode && product.barcode->contains(query, Qt::CaseInsensitive));
}

// A remembered category that no product carries does not count as an active filter.
bool CatalogueFilter::Criteria::filtersActive() const {
    return !query.isEmpty() || effectiveCategory.has_value() || stock != Stock::all;
}

}  // namespace quillo
