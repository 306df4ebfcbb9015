#pragma once

#include "core/domain/catalog_product.h"

#include <QString>

#include <optional>

namespace quillo {

// One product's shelf label and how many copies of it to print.
struct BarcodeLabelItem {
    QString productId{};
    QString name{};
    std::optional<QString> barcode{};
    qint64 priceKobo = 0;
    std::optional<QString> categoryName{};
    int copies = 1;

    static BarcodeLabelItem fromProduct(const CatalogProduct& product);

    // "₦1,500.00".
    QString formattedPrice() const;
    BarcodeLabelItem copyWith(int newCopies) const;
    // What the label's barcode encodes: the stored barcode trimmed, or, when there is none, the
    // first 12 characters of the product id, so every label still scans to its product.
    QString labelCode() const;

    friend bool operator==(const BarcodeLabelItem&, const BarcodeLabelItem&) = default;
};

}  // namespace quillo
