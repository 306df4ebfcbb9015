/*
 * Counts a batch's days to expiry on local calendar dates and maps that count onto the four expiry
 * bands.
 */
#include "features/inventory/domain/product_batch_record.h"

namespace quillo {

qint64 ProductBatchRecord::daysUntilExpiry(const QDateTime& now) const {
    return now.toLocalTime().date().daysTo(expiryDate.toLocalTime().date());
}

BatchExpiryStatus ProductBatchRecord::status(const QDateTime& now) const {
    const qint64 days = daysUntilExpiry(now);
    // Boundaries: 0 days left is expired, 30 is critical, 31 to 90 is near expiry, 91 is safe.
    if (days <= 0) return BatchExpiryStatus::expired;
    if (days <= 30) return BatchExpiryStatus::critical;
    if (days <= 90) return BatchExpiryStatus::nearExpiry;
    return BatchExpiryStatus::safe;
}

}  // namespace quillo
