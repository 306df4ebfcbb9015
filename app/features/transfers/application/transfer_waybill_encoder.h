#pragma once

#include "features/transfers/domain/stock_transfer_record.h"

#include <QByteArray>

namespace quillo {

// The waybill that travels with a shipment between branches: ESC/POS bytes at 42 characters a
// line, text in Latin-1. Received quantities and losses are not printed.
class TransferWaybillEncoder {
public:
    QByteArray encode(const StockTransferRecord& record) const;
};

}  // namespace quillo
