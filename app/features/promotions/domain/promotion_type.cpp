/*
 * Maps promotion type codes to and from PromotionType. fromString upper-cases the text first, so
 * "buy_x_get_y" reads as buyXGetY, while unknown or empty text becomes percentage.
 */
#include "features/promotions/domain/promotion_type.h"

namespace quillo {

PromotionType PromotionType::fromString(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("FIXED")) return fixed;
    if (upper == QLatin1String("BUY_X_GET_Y")) return buyXGetY;
    if (upper == QLatin1String("VOLUME")) return volume;
    return percentage;
}

QString PromotionType::code() const {
    switch (value_) {
        case percentage:
            return QStringLiteral("PERCENTAGE");
        case fixed:
            return QStringLiteral("FIXED");
        case buyXGetY:
            return QStringLiteral("BUY_X_GET_Y");
        case volume:
            return QStringLiteral("VOLUME");
    }
    // Reached only when value_ holds a number outside the enum; it then writes the percentage
    // code.
    return QStringLiteral("PERCENTAGE");
}

}  // namespace quillo
