#pragma once

#include "core/database/rows.h"
#include "core/domain/checkout_line.h"
#include "core/domain/clock.h"
#include "features/promotions/domain/promotion_evaluation.h"

#include <optional>
#include <span>
#include <utility>

namespace quillo {

// Prices a cart: wholesale prices, the promotions, the customer's tier discount and redeemed
// points, in that order, then the tax split and the points the sale earns. Pure: it reads only
// its arguments and the clock (once a call), keeps no state and never fails, so the checkout
// can run it on every change of the cart.
class PromotionEngine {
public:
    explicit PromotionEngine(const Clock& clock) : clock_(&clock) {}

    // promotions are applied in the order given (the checkout passes newest first); rates are
    // basis points (750 = 7.5 %); customer is none for a walk-in.
    PromotionEvaluation evaluate(std::span<const Promotion> promotions,
                                 const std::optional<Customer>& customer,
                                 std::span<const CheckoutLine> lines, qint64 pointsToRedeem,
                                 qint64 salesTaxBasisPoints, bool taxInclusive,
                                 qint64 vatBasisPoints) const;

private:
    const Clock* clock_;
};

// (VAT, sales tax) of a taxable amount: the same split and rounding as a stored sale line.
std::pair<qint64, qint64> splitTaxAmounts(qint64 salesTaxBasisPoints, bool taxInclusive,
                                          qint64 amountKobo, qint64 vatBasisPoints);

}  // namespace quillo
