#pragma once

// The `insert` constructors' arguments, table by table: required columns as Required<T>, optional
// ones as Slot<T> (absent unless given). Designated initializers follow declaration order:
//   ProductsCompanion::insert({.id = id, .name = name, .costPriceKobo = 100, ...})

#include "core/database/rows.h"

namespace quillo {

template <>
struct InsertArgs<ProductsCompanion> {
    Required<QString> id;
    Slot<std::optional<QString>> barcode{};
    Required<QString> name;
    Slot<std::optional<QString>> imagePath{};
    Slot<std::optional<QString>> categoryName{};
    Slot<qint64> reorderLevel{};
    Required<qint64> costPriceKobo;
    Required<qint64> sellingPriceKobo;
    Slot<std::optional<qint64>> wholesalePriceKobo{};
    Slot<QString> productType{};
    Slot<bool> isTaxable{};
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

template <>
struct InsertArgs<CategoriesCompanion> {
    Required<QString> id;
    Required<QString> name;
    Slot<std::optional<QString>> code{};
    Slot<std::optional<QString>> colorHex{};
    Required<qint64> displayOrder;
    Required<QDateTime> createdAt;
    Required<QDateTime> updatedAt;
};

}  // namespace quillo
