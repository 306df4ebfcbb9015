#pragma once

#include "features/returns/domain/original_sale_lookup_item.h"

namespace quillo {

// The money one return line gives back; the draft stores these three amounts and the refund is
// their sum.
struct LineRefund {
    qint64 lineTotalKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;

    qint64 totalKobo() const { return lineTotalKobo + vatKobo + salesTaxKobo; }

    friend bool operator==(const LineRefund&, const LineRefund&) = default;
};

// The refund for `quantity` units of a sale line. The VAT and sales-tax shares are the line's
// taxes per unit sold, truncated to whole kobo, times the quantity (none when nothing was sold).
// A line whose stored total is its unit price × quantity had the taxes inside the price, so the
// shares come out of unit price × quantity and the refund is what those units cost; otherwise the
// taxes came on top and are added to it. A sale-level discount is never deducted.
LineRefund refundForLine(const OriginalSaleLookupItem& item, qint64 quantity);

}  // namespace quillo
