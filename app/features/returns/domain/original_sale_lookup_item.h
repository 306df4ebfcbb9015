#pragma once

#include <QString>

namespace quillo {

// One line of a sale found for a return, with the units of its product already returned against
// that sale. The amounts are the sale line's totals for all its units.
struct OriginalSaleLookupItem {
    QString productId;
    QString productName;
    qint64 quantitySold = 0;
    qint64 quantityReturned = 0;
    qint64 unitPriceKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    // The stored line total; it tells whether the taxes were inside the price (refundForLine).
    qint64 lineTotalKobo = 0;

    qint64 remaining() const { return quantitySold - quantityReturned; }

    friend bool operator==(const OriginalSaleLookupItem&, const OriginalSaleLookupItem&) = default;
};

}  // namespace quillo
