#pragma once

#include "core/domain/catalog_product.h"

#include <vector>

namespace quillo::bench {

// `count` products of the live catalogue as the selling screen holds it in memory, spread over
// four categories, with stock from 0 to 8 against a reorder level of 3.
inline std::vector<CatalogProduct> catalogueRows(int count) {
    const QString categories[] = {QStringLiteral("Groceries"), QStringLiteral("Drinks"),
                                  QStringLiteral("Toiletries"), QStringLiteral("Baby")};
    std::vector<CatalogProduct> rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        CatalogProduct p;
        p.id = QStringLiteral("0190a1b2-0000-7000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        p.barcode = QStringLiteral("59%1").arg(i, 11, 10, QLatin1Char('0'));
        p.name = QStringLiteral("Product %1").arg(i);
        p.categoryName = categories[i % 4];
        p.sellingPriceKobo = 10'000 + i;
        p.stockOnHand = i % 9;
        p.reorderLevel = 3;
        rows.push_back(std::move(p));
    }
    return rows;
}

}  // namespace quillo::bench
