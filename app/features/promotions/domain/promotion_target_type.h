#pragma once

#include <QString>

namespace quillo {

// Which cart lines a promotion applies to, stored in promotions.target_type by its code;
// promotions.target_id names the category or the product.
class PromotionTargetType {
public:
    enum Value { all, category, product };

    constexpr PromotionTargetType(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Codes match in any letter case; an unknown code targets every line.
    static PromotionTargetType fromString(const QString& text);

    QString code() const;

private:
    Value value_;
};

}  // namespace quillo
