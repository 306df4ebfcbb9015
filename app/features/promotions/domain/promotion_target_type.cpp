/*
 * Maps target codes to and from PromotionTargetType. Reading upper-cases the text first, so
 * "product" gives product, and any other text, empty included, falls back to all.
 */
#include "features/promotions/domain/promotion_target_type.h"

namespace quillo {

PromotionTargetType PromotionTargetType::fromString(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("CATEGORY")) return category;
    if (upper == QLatin1String("PRODUCT")) return product;
    return all;
}

QString PromotionTargetType::code() const {
    switch (value_) {
        case all:
            return QStringLiteral("ALL");
        case category:
            return QStringLiteral("CATEGORY");
        case product:
            return QStringLiteral("PRODUCT");
    }
    // Reached only when value_ holds a number outside the enum; it then writes the same code as
    // all.
    return QStringLiteral("ALL");
}

}  // namespace quillo
