#pragma once

#include <QtGlobal>

namespace quillo {

// The VAT and sales tax of one taxable amount. Every place that taxes money (a stored sale line,
// a priced cart) goes through of(), so a line and a cart never round the same amount apart.
struct TaxSplit {
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;

    qint64 totalKobo() const { return vatKobo + salesTaxKobo; }

    // Rates are basis points (750 = 7.5 %); a negative rate counts as 0. With inclusive prices
    // the amount already holds both taxes: the whole tax is rounded once, half up, and VAT takes
    // its share of it in proportion to the rates, so the two parts always add up to that tax.
    // With exclusive prices each tax is its own rate of the amount, rounded half up.
    static TaxSplit of(qint64 amountKobo, qint64 vatBasisPoints, qint64 salesTaxBasisPoints,
                       bool taxInclusive);

    friend bool operator==(const TaxSplit&, const TaxSplit&) = default;
};

}  // namespace quillo
