#pragma once

#include <QByteArray>
#include <QFuture>

namespace quillo {

// Delivers finished ESC/POS bytes to the physical printer. The future completes once the bytes
// were handed over and fails with a PrinterException whose message a cashier can act on; print
// never throws itself. Transports keep no state between calls: ordering is the print queue's job.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;
    virtual QFuture<void> print(QByteArray bytes) = 0;
};

}  // namespace quillo
