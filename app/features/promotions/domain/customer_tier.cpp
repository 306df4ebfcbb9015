/*
 * Maps a loyalty tier to and from its stored code and display name, picks a tier from lifetime
 * points, and gives each tier's member discount in basis points and its points multiplier.
 */
#include "features/promotions/domain/customer_tier.h"

namespace quillo {

CustomerTier CustomerTier::fromString(const QString& text) {
    const QString upper = text.toUpper();
    // Matching is on the upper-cased text, so "gold" and "Gold" both give gold; empty or unknown
    // text falls through to bronze.
    if (upper == QLatin1String("SILVER")) return silver;
    if (upper == QLatin1String("GOLD")) return gold;
    if (upper == QLatin1String("PLATINUM")) return platinum;
    return bronze;
}

CustomerTier CustomerTier::forLifetimePoints(qint64 points) {
    // Thresholds are checked highest first, so 2000 points gives gold and 499 gives bronze;
    // negative points also give bronze.
    if (points >= 5000) return platinum;
    if (points >= 2000) return gold;
    if (points >= 500) return silver;
    return bronze;
}

QString CustomerTier::code() const {
    switch (value_) {
        case bronze:
            return QStringLiteral("BRONZE");
        case silver:
            return QStringLiteral("SILVER");
        case gold:
            return QStringLiteral("GOLD");
        case platinum:
            return QStringLiteral("PLATINUM");
    }
    // Each switch below ends with a bronze fallback after it, reached only by a value outside the
    // enum.
    return QStringLiteral("BRONZE");
}

QString CustomerTier::displayName() const {
    switch (value_) {
        case bronze:
            return QStringLiteral("Bronze");
        case silver:
            return QStringLiteral("Silver");
        case gold:
            return QStringLiteral("Gold");
        case platinum:
            return QStringLiteral("Platinum");
    }
    return QStringLiteral("Bronze");
}

int CustomerTier::vipDiscountBps() const {
    switch (value_) {
        case bronze:
            return 0;
        case silver:
            // Basis points: 200 is 2 %, gold's 500 is 5 %, platinum's 750 is 7.5 %.
            return 200;
        case gold:
            return 500;
        case platinum:
            return 750;
    }
    return 0;
}

double CustomerTier::pointsMultiplier() const {
    switch (value_) {
        case bronze:
            return 1.0;
        case silver:
            return 1.25;
        case gold:
            return 1.5;
        case platinum:
            return 2.0;
    }
    return 1.0;
}

}  // namespace quillo
