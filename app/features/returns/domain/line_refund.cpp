/*
 * Works out one return line's refund from the sale line's stored totals. Taxes are prorated per
 * unit by integer division. Example: VAT 1000 kobo over 3 units gives 333 per unit, so returning 2
 * units refunds 666.
 */
#include "features/returns/domain/line_refund.h"

namespace quillo {

LineRefund refundForLine(const OriginalSaleLookupItem& item, qint64 quantity) {
    LineRefund refund;
    if (item.quantitySold >= 1) {
        refund.vatKobo = item.vatKobo / item.quantitySold * quantity;
        refund.salesTaxKobo = item.salesTaxKobo / item.quantitySold * quantity;
    }
    const qint64 gross = item.unitPriceKobo * quantity;
    const bool taxesInsidePrice = item.lineTotalKobo == item.unitPriceKobo * item.quantitySold;
    refund.lineTotalKobo = taxesInsidePrice ? gross - refund.vatKobo - refund.salesTaxKobo : gross;
    return refund;
}

}  // namespace quillo
