/*
 * Prices one cart line: the gross is price × quantity, and TaxSplit either takes the taxes out of
 * it or puts them on top.
 */
#include "features/checkout/domain/line_amounts.h"

#include "core/domain/tax_split.h"

namespace quillo {

LineAmounts LineAmounts::of(const CheckoutLine& line, bool taxInclusive, qint64 vatBasisPoints,
                            qint64 salesTaxBasisPoints) {
    const qint64 gross = line.product.sellingPriceKobo * line.quantity;
    // A non-taxable line is all net: net and total both equal the gross, and both taxes are 0.
    if (!line.product.isTaxable) return {gross, gross, 0, 0};

    const TaxSplit tax = TaxSplit::of(gross, vatBasisPoints, salesTaxBasisPoints, taxInclusive);
    // Exclusive example: a gross of 10000 with 500 of taxes gives a total of 10500 and a net of
    // 10000.
    const qint64 total = taxInclusive ? gross : gross + tax.totalKobo();
    return {total - tax.totalKobo(), total, tax.vatKobo, tax.salesTaxKobo};
}

}  // namespace quillo
