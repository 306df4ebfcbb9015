#pragma once

#include "core/database/rows.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quillo {

// The figures of one shift's X report (open shift) or Z report (closed shift).
struct ZReport {
    RegisterShift shift;
    QDateTime generatedAt;
    qint64 salesCount = 0;
    qint64 salesTotalKobo = 0;
    qint64 discountTotalKobo = 0;
    // VAT only; sales tax is not summed.
    qint64 vatTotalKobo = 0;
    qint64 returnsCount = 0;
    qint64 refundTotalKobo = 0;
    // Refund method text and its sum, in the order each method first occurred.
    std::vector<std::pair<QString, qint64>> refundsByMethod;
    qint64 payInsKobo = 0;
    qint64 payOutsKobo = 0;
    qint64 cashRefundsKobo = 0;
    qint64 expectedCashKobo = 0;
    qint64 noSaleCount = 0;
    qint64 voidedQuantity = 0;
    qint64 voidedValueKobo = 0;
    qint64 clearedCarts = 0;

    bool isClosed() const;
    // Nothing until the drawer was counted; then the stored difference when the shift has one,
    // else counted − expected.
    std::optional<qint64> differenceKobo() const;

    bool operator==(const ZReport&) const = default;
};

}  // namespace quillo
