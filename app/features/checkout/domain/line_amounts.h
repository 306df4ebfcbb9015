#pragma once

#include "core/domain/checkout_line.h"

namespace quillo {

// The stored amounts of one sale line, worked out on the undiscounted line;
// netKobo = lineTotalKobo − vatKobo − salesTaxKobo always.
struct LineAmounts {
    qint64 netKobo = 0;
    qint64 lineTotalKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;

    // Rates in basis points; a negative rate counts as 0. With exclusive prices the taxes come
    // on top of the line's gross, with inclusive prices they are part of it.
    static LineAmounts of(const CheckoutLine& line, bool taxInclusive, qint64 vatBasisPoints,
                          qint64 salesTaxBasisPoints);

    friend bool operator==(const LineAmounts&, const LineAmounts&) = default;
};

}  // namespace quillo
