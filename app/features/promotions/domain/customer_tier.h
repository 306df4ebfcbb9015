#pragma once

#include <QString>

namespace quillo {

// A customer's loyalty tier, stored in customers.loyalty_tier by its code. The tier gives a
// member discount on the cart and multiplies the points a sale earns; the loyalty service moves
// customers between tiers.
class CustomerTier {
public:
    enum Value { bronze, silver, gold, platinum };

    constexpr CustomerTier(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Any text that is not a higher tier's code, in any letter case, is bronze.
    static CustomerTier fromString(const QString& text);
    // The tier earned by a customer's lifetime points. Lifetime points only grow, so a tier
    // reached this way is never lost.
    static CustomerTier forLifetimePoints(qint64 points);

    QString code() const;
    QString displayName() const;
    int vipDiscountBps() const;
    double pointsMultiplier() const;

private:
    Value value_;
};

}  // namespace quillo
