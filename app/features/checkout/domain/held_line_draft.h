#pragma once

#include "core/domain/catalog_product.h"

namespace quillo {

// One cart line to park.
struct HeldLineDraft {
    CatalogProduct product;
    qint64 quantity = 1;

    friend bool operator==(const HeldLineDraft&, const HeldLineDraft&) = default;
};

}  // namespace quillo
