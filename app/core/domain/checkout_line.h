#pragma once

#include "core/domain/catalog_product.h"

namespace quillo {

// One cart line as pricing and the sale see it; the cart holds one line per product.
struct CheckoutLine {
    CatalogProduct product;
    qint64 quantity = 1;

    friend bool operator==(const CheckoutLine&, const CheckoutLine&) = default;
};

}  // namespace quillo
