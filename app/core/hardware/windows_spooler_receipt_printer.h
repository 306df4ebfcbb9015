#pragma once

#include "core/hardware/receipt_printer.h"
#include "core/platform/spooler.h"

#include <QString>

#include <memory>

namespace quillo {

// The system print spooler connection: one RAW document of one page per job, run on a worker
// thread. On Linux the system spooler is CUPS and the printer name is a CUPS queue.
class WindowsSpoolerReceiptPrinter final : public ReceiptPrinter {
public:
    static const QString kDocumentName;

    WindowsSpoolerReceiptPrinter(QString printerName, std::shared_ptr<Spooler> spooler);

    const QString& printerName() const { return printerName_; }

    QFuture<void> print(QByteArray bytes) override;

private:
    QString printerName_;
    std::shared_ptr<Spooler> spooler_;
};

}  // namespace quillo
