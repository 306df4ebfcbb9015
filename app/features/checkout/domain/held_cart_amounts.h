#pragma once

#include <QtGlobal>

namespace quillo {

// The amounts a parked cart records: VAT at a fixed 7.5 % on everything, whatever the store's
// rates and the products' taxable flags, and no sales tax. Only the held-orders list shows them;
// resuming a cart prices it again from the live catalogue.
struct HeldCartAmounts {
    static constexpr qint64 kVatBasisPoints = 750;

    qint64 subtotalKobo = 0;
    qint64 vatKobo = 0;
    qint64 totalKobo = 0;

    // From the cart's gross (quantity × selling price summed): inclusive prices hold the VAT,
    // exclusive prices get it on top.
    static HeldCartAmounts of(qint64 grossKobo, bool taxInclusive);
    // One line's VAT, worked out on the line alone, so the lines need not add up to the order.
    static qint64 lineVatKobo(qint64 lineTotalKobo, bool taxInclusive);

    friend bool operator==(const HeldCartAmounts&, const HeldCartAmounts&) = default;
};

}  // namespace quillo
