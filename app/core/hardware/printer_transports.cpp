/*
 * Chooses the ReceiptPrinter transport for a terminal's printer settings and lists the printers a
 * cashier can pick from. Each one-argument form passes the spooler from makeSystemSpooler to its
 * two-argument form. Unconfigured settings and the none connection get the shared unavailable
 * printer. Discovery runs only for the windows connection, on a QtConcurrent worker; any other
 * connection gets an already finished future holding an empty list.
 */
#include "core/hardware/printer_transports.h"

#include "core/hardware/cups_receipt_printer.h"
#include "core/hardware/network_receipt_printer.h"
#include "core/hardware/unavailable_receipt_printer.h"
#include "core/hardware/windows_spooler_receipt_printer.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QPromise>

namespace quillo {

namespace {

// A finished future with one empty list, so callers can wait on it or attach continuations without
// any worker being started.
QFuture<QStringList> noPrinters() {
    QPromise<QStringList> promise;
    promise.start();
    promise.addResult(QStringList());
    promise.finish();
    return promise.future();
}

}  // namespace

std::shared_ptr<ReceiptPrinter> receiptPrinterFor(const PrinterSettings& settings) {
    return receiptPrinterFor(settings, makeSystemSpooler());
}

std::shared_ptr<ReceiptPrinter> receiptPrinterFor(const PrinterSettings& settings,
                                                  std::shared_ptr<Spooler> spooler) {
    // Checked before the switch, so settings that isConfigured rejects never reach a transport
    // constructor.
    if (!settings.isConfigured()) return UnavailableReceiptPrinter::instance();
    switch (settings.connection()) {
        case PrinterConnection::network:
            // The host and port are trimmed and copied here; the settings themselves keep the text
            // as typed.
            return std::make_shared<NetworkReceiptPrinter>(settings.host().trimmed(),
                                                           settings.port());
        case PrinterConnection::cups:
            return std::make_shared<CupsReceiptPrinter>();
        case PrinterConnection::windows:
            return std::make_shared<WindowsSpoolerReceiptPrinter>(settings.printerName().trimmed(),
                                                                  std::move(spooler));
        case PrinterConnection::none:
            break;
    }
    return UnavailableReceiptPrinter::instance();
}

QFuture<QStringList> discoverPrinters(PrinterConnection connection) {
    // Checked before makeSystemSpooler, so other connections never create a system spooler.
    if (connection != PrinterConnection::windows) return noPrinters();
    return discoverPrinters(connection, makeSystemSpooler());
}

QFuture<QStringList> discoverPrinters(PrinterConnection connection,
                                      std::shared_ptr<Spooler> spooler) {
    if (connection != PrinterConnection::windows) return noPrinters();
    // The spooler is moved into the task as an argument, keeping it alive on the worker until
    // enumeration returns.
    return QtConcurrent::run(
        [](std::shared_ptr<Spooler> worker) {
            try {
                return worker->enumeratePrinters();
            } catch (...) {
                // The printer card offers a typed name instead; nothing to report.
                return QStringList();
            }
        },
        std::move(spooler));
}

}  // namespace quillo
