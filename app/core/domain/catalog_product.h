#pragma once

#include <QString>

#include <optional>

namespace quillo {

// One entry of the live catalogue: an active product with its stock on hand, as the checkout
// keeps it in its cart and hands it to pricing.
struct CatalogProduct {
    QString id{};
    std::optional<QString> barcode{};
    QString name{};
    std::optional<QString> imagePath{};
    std::optional<QString> categoryName{};
    qint64 reorderLevel = 0;
    bool isTaxable = true;
    qint64 costPriceKobo = 0;
    qint64 sellingPriceKobo = 0;
    std::optional<qint64> wholesalePriceKobo{};
    QString productType = QStringLiteral("STANDARD");
    qint64 stockOnHand = 0;

    friend bool operator==(const CatalogProduct&, const CatalogProduct&) = default;
};

}  // namespace quillo
