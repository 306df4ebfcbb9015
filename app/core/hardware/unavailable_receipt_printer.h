#pragma once

#include "core/hardware/receipt_printer.h"

#include <memory>

namespace quillo {

// Stands in whenever no printer is configured: every job fails with PrinterUnavailableException.
class UnavailableReceiptPrinter final : public ReceiptPrinter {
public:
    // The one shared instance; it holds no state.
    static std::shared_ptr<ReceiptPrinter> instance();

    QFuture<void> print(QByteArray bytes) override;
};

}  // namespace quillo
