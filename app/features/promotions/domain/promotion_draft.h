#pragma once

#include "features/promotions/domain/promotion_target_type.h"
#include "features/promotions/domain/promotion_type.h"

#include <QString>

#include <optional>

namespace quillo {

// What the promotion dialog hands over for a new promotion. The dialog validates it; storing
// takes it as it is.
struct PromotionDraft {
    QString name;
    PromotionType type = PromotionType::percentage;
    PromotionTargetType targetType = PromotionTargetType::all;
    std::optional<QString> targetId;
    std::optional<double> discountPercent;
    std::optional<qint64> discountAmountKobo;
    std::optional<qint64> buyQuantity;
    std::optional<qint64> getQuantity;
    std::optional<qint64> minimumSpendKobo;
    std::optional<qint64> minimumQuantity;

    friend bool operator==(const PromotionDraft&, const PromotionDraft&) = default;
};

}  // namespace quillo
