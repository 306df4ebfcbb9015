#include "features/checkout/domain/held_cart_amounts.h"

#include "core/domain/tax_split.h"

namespace quillo {

// The integer tax split rounds half up, which for these non-negative amounts is the same as
// rounding the floating-point quotient half away from zero; it also stays exact where a double
// would not.
HeldCartAmounts HeldCartAmounts::of(qint64 grossKobo, bool taxInclusive) {
    const qint64 vat = lineVatKobo(grossKobo, taxInclusive);
    if (taxInclusive) return {grossKobo - vat, vat, grossKobo};
    return {grossKobo, vat, grossKobo + vat};
}

qint64 HeldCartAmounts::lineVatKobo(qint64 lineTotalKobo, bool taxInclusive) {
    return TaxSplit::of(lineTotalKobo, kVatBasisPoints, 0, taxInclusive).vatKobo;
}

}  // namespace quillo
