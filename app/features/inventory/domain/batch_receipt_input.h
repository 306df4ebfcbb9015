#pragma once

#include "features/inventory/domain/create_batch_command.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillo {

// The receive dialog's fields as typed and chosen.
struct BatchReceiptInput {
    std::optional<QString> productId{};
    QString batchNumber{};
    QString quantity{};
    QString unitCost{};
    QDateTime expiry{};
    std::optional<QString> supplierId{};
    QString notes{};
};

// Each field's message, empty when the field reads.
struct BatchReceiptErrors {
    QString product{};
    QString batchNumber{};
    QString quantity{};
    QString unitCost{};

    bool any() const {
        return !product.isEmpty() || !batchNumber.isEmpty() || !quantity.isEmpty() ||
               !unitCost.isEmpty();
    }
};

BatchReceiptErrors checkBatchReceipt(const BatchReceiptInput& input);
// The command for input that passed the checks; none while any field fails.
std::optional<CreateBatchCommand> readBatchReceipt(const BatchReceiptInput& input);

}  // namespace quillo
