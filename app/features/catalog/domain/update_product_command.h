#pragma once

#include <QString>

#include <optional>

namespace quillo {

// The edit-product dialog's result. Absent wholesale price and picture leave the stored ones.
struct UpdateProductCommand {
    QString productId;
    QString name;
    qint64 sellingPriceKobo = 0;
    qint64 reorderLevel = 0;
    std::optional<qint64> wholesalePriceKobo;
    qint64 costPriceKobo = 0;
    QString categoryName;
    bool isTaxable = true;
    std::optional<QString> imagePath;
    bool removeImage = false;
};

}  // namespace quillo
