#pragma once

#include "core/domain/checkout_line.h"
#include "features/checkout/domain/payment_line.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// Everything the selling screen hands over to store one sale.
struct CheckoutCommand {
    std::vector<CheckoutLine> lines;  // in cart order
    PaymentMethod paymentMethod = PaymentMethod::cash;
    std::vector<PaymentLine> payments;  // the split tenders; empty for a single tender
    std::optional<QString> shiftId;
    bool taxInclusive = true;
    qint64 vatBasisPoints = 0;
    qint64 salesTaxBasisPoints = 0;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    qint64 discountKobo = 0;  // promotions, tier discount and redeemed points together
    qint64 loyaltyPointsRedeemed = 0;
    qint64 loyaltyPointsEarned = 0;
    std::optional<QString> promoNotes;
    std::optional<QString> cashierName;

    friend bool operator==(const CheckoutCommand&, const CheckoutCommand&) = default;
};

}  // namespace quillo
