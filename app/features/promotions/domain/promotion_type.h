#pragma once

#include <QString>

namespace quillo {

// The kind of discount a promotion grants, stored in promotions.promo_type by its code.
class PromotionType {
public:
    enum Value { percentage, fixed, buyXGetY, volume };

    constexpr PromotionType(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Codes match in any letter case; an unknown code is a percentage promotion.
    static PromotionType fromString(const QString& text);

    QString code() const;

private:
    Value value_;
};

}  // namespace quillo
