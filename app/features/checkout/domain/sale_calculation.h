#pragma once

#include "core/domain/checkout_line.h"
#include "features/checkout/domain/line_amounts.h"

#include <span>
#include <vector>

namespace quillo {

// The amounts a completed sale stores: every line taxed on its own, undiscounted, and the sums.
// The sale's discount lowers only what is charged (saleTotalKobo), never the stored taxes.
struct SaleCalculation {
    std::vector<LineAmounts> lines;  // index for index with the cart lines
    qint64 subtotalKobo = 0;         // sum of the lines' net amounts
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    qint64 grossTotalKobo = 0;  // sum of the line totals

    static SaleCalculation of(std::span<const CheckoutLine> lines, bool taxInclusive,
                              qint64 vatBasisPoints, qint64 salesTaxBasisPoints);

    // The amount due, which the tenders must cover exactly: the line totals less the discount,
    // never below 0.
    qint64 saleTotalKobo(qint64 discountKobo) const;
};

}  // namespace quillo
