#pragma once

#include "features/returns/domain/return_record.h"

#include <QByteArray>

namespace quillo {

// The credit note a customer signs for a return: ESC/POS bytes at 42 characters a line, text in
// Latin-1, whatever paper width the till is set to. It never opens the drawer.
class ReturnReceiptEncoder {
public:
    QByteArray encode(const ReturnRecord& record) const;
};

}  // namespace quillo
