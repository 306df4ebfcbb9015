/*
 * Computes one amount's VAT and sales tax in kobo with integer arithmetic, rounding half up by
 * adding half the divisor before dividing.
 */
#include "core/domain/tax_split.h"

#include <algorithm>

namespace quillo {

TaxSplit TaxSplit::of(qint64 amountKobo, qint64 vatBasisPoints, qint64 salesTaxBasisPoints,
                      bool taxInclusive) {
    const qint64 v = std::max<qint64>(0, vatBasisPoints);
    const qint64 s = std::max<qint64>(0, salesTaxBasisPoints);
    const qint64 r = v + s;
    if (amountKobo < 1 || r < 1) return {};

    if (!taxInclusive) {
        // Example: 10000 kobo at 750 basis points gives (7500000 + 5000) / 10000 = 750 kobo of
        // VAT.
        return {v >= 1 ? (amountKobo * v + 5000) / 10000 : 0,
                s >= 1 ? (amountKobo * s + 5000) / 10000 : 0};
    }

    // amount × r / (r + 10000) is the tax inside a tax-inclusive amount.
    const qint64 whole = (amountKobo * r + (r + 10000) / 2) / (r + 10000);
    if (s == 0) return {whole, 0};
    if (v == 0) return {0, whole};
    // Example: 10750 kobo inclusive at VAT 500 and sales tax 250 gives a whole tax of 750, VAT
    // (375000 + 375) / 750 = 500 and sales tax 250.
    const qint64 vat = (v * whole + r / 2) / r;
    return {vat, whole - vat};
}

}  // namespace quillo
