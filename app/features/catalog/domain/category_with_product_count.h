#pragma once

#include "core/database/rows.h"

namespace quillo {

// A category with the number of active products that name it.
struct CategoryWithProductCount {
    Category category;
    qint64 productCount = 0;
    bool operator==(const CategoryWithProductCount&) const = default;
};

}  // namespace quillo
