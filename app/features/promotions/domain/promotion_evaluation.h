#pragma once

#include "features/promotions/domain/applied_promotion.h"

#include <QList>
#include <QString>

namespace quillo {

// A priced cart. All amounts are kobo.
struct PromotionEvaluation {
    qint64 discountKobo = 0;  // wholesale, promotions, tier discount and redeemed points together
    qint64 pointsValueKobo = 0;
    qint64 pointsRedeemed = 0;
    qint64 pointsEarned = 0;
    qint64 netKobo = 0;  // gross less every discount, never below 0
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    qint64 totalKobo = 0;             // the net with inclusive prices, else net plus both taxes
    QList<AppliedPromotion> applied;  // in the order the discounts were granted
    QString notes;                    // the labels joined with ", "

    friend bool operator==(const PromotionEvaluation&, const PromotionEvaluation&) = default;
};

}  // namespace quillo
