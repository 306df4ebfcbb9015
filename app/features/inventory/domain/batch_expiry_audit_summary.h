#pragma once

#include <QtGlobal>

namespace quillo {

// Batches with units remaining, counted by expiry status, and the cost value of the two most
// urgent groups.
struct BatchExpiryAuditSummary {
    qint64 expiredCount = 0;
    qint64 criticalCount = 0;
    qint64 nearExpiryCount = 0;
    qint64 safeCount = 0;
    qint64 expiredValueKobo = 0;
    qint64 criticalValueKobo = 0;

    friend bool operator==(const BatchExpiryAuditSummary&,
                           const BatchExpiryAuditSummary&) = default;
};

}  // namespace quillo
