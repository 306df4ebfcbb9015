#pragma once

#include "core/hardware/receipt_printer.h"

namespace quillo {

// The "CUPS queue" connection of stored settings. It always refuses: the till reaches CUPS
// through the system spooler connection instead.
class CupsReceiptPrinter final : public ReceiptPrinter {
public:
    QFuture<void> print(QByteArray bytes) override;
};

}  // namespace quillo
