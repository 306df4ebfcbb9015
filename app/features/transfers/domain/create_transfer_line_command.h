#pragma once

#include <QString>

namespace quillo {

// One product to send in a dispatch.
struct CreateTransferLineCommand {
    QString productId;
    QString productName;
    qint64 quantityRequested = 0;
    qint64 quantityDispatched = 0;
    qint64 unitCostKobo = 0;
};

}  // namespace quillo
