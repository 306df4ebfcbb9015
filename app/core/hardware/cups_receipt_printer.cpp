/*
 * Fails every print with a PrinterException future and sends none of the bytes.
 */
#include "core/hardware/cups_receipt_printer.h"

#include "core/domain/errors.h"

namespace quillo {

QFuture<void> CupsReceiptPrinter::print(QByteArray) {
    return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(
        PrinterException(QStringLiteral("CUPS queues are not available on Windows."))));
}

}  // namespace quillo
