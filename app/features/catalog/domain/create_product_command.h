#pragma once

#include <QString>

#include <optional>

namespace quillo {

// A new product as the add-product dialog and the import hand it over.
struct CreateProductCommand {
    QString name;
    std::optional<QString> barcode;
    std::optional<QString> imagePath;
    std::optional<QString> categoryName;
    qint64 reorderLevel = 0;
    qint64 costPriceKobo = 0;
    qint64 sellingPriceKobo = 0;
    std::optional<qint64> wholesalePriceKobo;
    QString productType = QStringLiteral("STANDARD");
    qint64 openingStock = 0;
    bool isTaxable = true;
};

}  // namespace quillo
