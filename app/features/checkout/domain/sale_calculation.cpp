/*
 * Sums the per-line amounts from LineAmounts into the sale's totals and keeps each line's amounts
 * in cart order; the discount comes in only when the amount due is asked for.
 */
#include "features/checkout/domain/sale_calculation.h"

#include <algorithm>

namespace quillo {

SaleCalculation SaleCalculation::of(std::span<const CheckoutLine> lines, bool taxInclusive,
                                    qint64 vatBasisPoints, qint64 salesTaxBasisPoints) {
    SaleCalculation sale;
    sale.lines.reserve(lines.size());
    for (const CheckoutLine& line : lines) {
        const LineAmounts amounts =
            LineAmounts::of(line, taxInclusive, vatBasisPoints, salesTaxBasisPoints);
        sale.subtotalKobo += amounts.netKobo;
        sale.vatKobo += amounts.vatKobo;
        sale.salesTaxKobo += amounts.salesTaxKobo;
        sale.grossTotalKobo += amounts.lineTotalKobo;
        sale.lines.push_back(amounts);
    }
    return sale;
}

qint64 SaleCalculation::saleTotalKobo(qint64 discountKobo) const {
    // A gross of 10000 less a discount of 2500 is 7500; a discount of 12000 gives 0, not −2000.
    return std::max<qint64>(0, grossTotalKobo - discountKobo);
}

}  // namespace quillo
