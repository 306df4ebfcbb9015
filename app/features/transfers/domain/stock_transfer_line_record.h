#pragma once

#include <QString>

#include <optional>

namespace quillo {

// One product line of a transfer, with the names copied at dispatch.
struct StockTransferLineRecord {
    QString id;
    QString productId;
    QString productName;
    qint64 quantityDispatched = 0;
    qint64 quantityTransitLoss = 0;
    qint64 unitCostKobo = 0;
    std::optional<QString> batchNumber;

    qint64 lineValuationKobo() const { return quantityDispatched * unitCostKobo; }
    qint64 lineLossKobo() const { return quantityTransitLoss * unitCostKobo; }

    friend bool operator==(const StockTransferLineRecord&,
                           const StockTransferLineRecord&) = default;
};

}  // namespace quillo
