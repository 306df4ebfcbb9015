#pragma once

#include "features/returns/domain/original_sale_lookup_item.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// A completed sale found for a return, its lines in the order they were written.
struct OriginalSaleLookup {
    QString saleId;
    QString receiptNumber;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    qint64 totalKobo = 0;
    QString paymentMethod;  // the stored name, as stored
    std::vector<OriginalSaleLookupItem> items;

    friend bool operator==(const OriginalSaleLookup&, const OriginalSaleLookup&) = default;
};

}  // namespace quillo
