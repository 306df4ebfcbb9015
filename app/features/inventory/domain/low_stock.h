#pragma once

#include "core/domain/catalog_product.h"

namespace quillo {

// The one low-stock rule of every stock screen: a product with a reorder level of at least 1 is
// low once its stock on hand is at or below that level (negative stock included). A level of 0
// turns the warning off.
inline bool isLowStock(const CatalogProduct& product) {
    return product.reorderLevel >= 1 && product.stockOnHand <= product.reorderLevel;
}

}  // namespace quillo
