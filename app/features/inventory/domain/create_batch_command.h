#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillo {

// A batch received into stock. Receiving a batch moves no stock: stock on hand is the ledger.
struct CreateBatchCommand {
    QString productId{};
    QString batchNumber{};  // stored trimmed
    qint64 quantity = 0;
    qint64 costPriceKobo = 0;  // per unit
    QDateTime expiryDate{};    // as chosen; it may carry a time of day
    std::optional<QString> supplierId{};
    // Sent in the batch's event only; no batch is stored against a purchase order.
    std::optional<QString> purchaseOrderId{};
    std::optional<QString> notes{};
};

}  // namespace quillo
