/*
 * Turns a catalogue product into one copy of its shelf label and derives the label's price text
 * and scanned code from its stored fields; copyWith changes only the copy count.
 */
#include "features/catalog/domain/barcode_label_item.h"

#include "core/domain/money.h"

namespace quillo {

BarcodeLabelItem BarcodeLabelItem::fromProduct(const CatalogProduct& product) {
    return {.productId = product.id,
            .name = product.name,
            .barcode = product.barcode,
            .priceKobo = product.sellingPriceKobo,
            .categoryName = product.categoryName,
            .copies = 1};
}

QString BarcodeLabelItem::formattedPrice() const {
    return Money::formatNaira(priceKobo);
}

BarcodeLabelItem BarcodeLabelItem::copyWith(int newCopies) const {
    BarcodeLabelItem copy = *this;
    copy.copies = newCopies;
    return copy;
}

QString BarcodeLabelItem::labelCode() const {
    const QString trimmed = barcode ? barcode->trimmed() : QString();
    // A barcode of nothing but white space counts as none, so the first 12 characters of the id
    // are used instead.
    return trimmed.isEmpty() ? productId.left(12) : trimmed;
}

}  // namespace quillo
