#pragma once

#include <QString>

namespace quillo {

// Units of one batch taken out of stock as expired, with who allowed it and why.
struct WriteOffBatchCommand {
    QString batchId{};
    QString productId{};
    QString productName{};
    qint64 quantityWrittenOff = 0;
    QString reason{};
    QString authorizedBy{};
};

}  // namespace quillo
