/*
 * Provides the one shared printer whose every job fails, for settings that name no usable printer.
 */
#include "core/hardware/unavailable_receipt_printer.h"

#include "core/domain/errors.h"

namespace quillo {

std::shared_ptr<ReceiptPrinter> UnavailableReceiptPrinter::instance() {
    static const std::shared_ptr<ReceiptPrinter> kInstance =
        std::make_shared<UnavailableReceiptPrinter>();
    return kInstance;
}

QFuture<void> UnavailableReceiptPrinter::print(QByteArray) {
    // The returned future is already failed, so no worker runs.
    return QtFuture::makeExceptionalFuture<void>(
        std::make_exception_ptr(PrinterUnavailableException()));
}

}  // namespace quillo
