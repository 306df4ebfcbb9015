#pragma once

#include "features/inventory/domain/batch_expiry_status.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillo {

// One batch as the stock screens see it, with its product's name and category and its
// supplier's name.
struct ProductBatchRecord {
    QString id{};
    QString productId{};
    QString productName{};
    std::optional<QString> categoryName{};
    QString batchNumber{};
    qint64 quantityReceived = 0;
    qint64 quantityRemaining = 0;
    qint64 costPriceKobo = 0;
    QDateTime expiryDate{};
    std::optional<QString> supplierName{};

    // Whole calendar days from the local date of `now` to the local date of the expiry: 0 on the
    // day itself, -1 the day after. Counted on dates, not in 24-hour steps, so a daylight-saving
    // change cannot put a batch a day off.
    qint64 daysUntilExpiry(const QDateTime& now) const;
    BatchExpiryStatus status(const QDateTime& now) const;

    friend bool operator==(const ProductBatchRecord&, const ProductBatchRecord&) = default;
};

}  // namespace quillo
