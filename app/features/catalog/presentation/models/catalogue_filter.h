#pragma once

#include "core/domain/catalog_product.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillo {

// What the catalogue list's toolbar asks for (a search text, a category, a stock state) and the
// one rule that turns it into the products shown. It runs in memory over the live catalogue, so
// a keystroke never waits for the store.
struct CatalogueFilter {
    enum class Stock { all, low, out };
    enum class StockState { outOfStock, lowStock, inStock };

    // What the filter means over one list of entries: computed once per change of the entries or
    // of the filter, then asked once per product.
    struct Criteria {
        // The trimmed category names, each once, sorted by character code.
        QStringList categoryOptions{};
        // The chosen category while some product still has it.
        std::optional<QString> effectiveCategory{};
        // The search text trimmed, in lower case.
        QString query{};
        Stock stock = Stock::all;

        bool accepts(const CatalogProduct& product) const;
        bool filtersActive() const;
    };

    QString searchText{};
    // Remembered while no product has it, so it applies again when one returns.
    std::optional<QString> selectedCategory{};
    Stock stock = Stock::all;

    Criteria criteria(const std::vector<CatalogProduct>& entries) const;
    // The entries shown, in their order.
    std::vector<CatalogProduct> shown(const std::vector<CatalogProduct>& entries) const;

    static StockState stockState(qint64 stockOnHand, qint64 reorderLevel);
    static QStringList categoryOptions(const std::vector<CatalogProduct>& entries);
    // The category name with surrounding spaces removed; empty when it has none.
    static QString trimmedCategory(const CatalogProduct& product);
    // "All stock", "Low stock", "Out of stock".
    static QString stockLabel(Stock stock);
};

}  // namespace quillo
