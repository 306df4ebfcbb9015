#pragma once

#include "core/hardware/printer_settings.h"
#include "core/hardware/receipt_printer.h"
#include "core/platform/spooler.h"

#include <QFuture>
#include <QStringList>

#include <memory>

namespace quillo {

// The transport for the settings; the unavailable printer whenever they are not configured.
std::shared_ptr<ReceiptPrinter> receiptPrinterFor(const PrinterSettings& settings);
std::shared_ptr<ReceiptPrinter> receiptPrinterFor(const PrinterSettings& settings,
                                                  std::shared_ptr<Spooler> spooler);

// The names of the spooler's printers for the system spooler connection, found on a worker;
// an empty list for any other connection. Never fails: a spooler that cannot be asked gives an
// empty list.
QFuture<QStringList> discoverPrinters(PrinterConnection connection);
QFuture<QStringList> discoverPrinters(PrinterConnection connection,
                                      std::shared_ptr<Spooler> spooler);

}  // namespace quillo
