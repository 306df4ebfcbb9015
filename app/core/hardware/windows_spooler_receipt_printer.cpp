#include "core/hardware/windows_spooler_receipt_printer.h"

#include "core/domain/errors.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace quillo {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString errorCode(const Spooler& spooler) {
    return QString::number(spooler.lastError());
}

// Closes the printer, and ends the document when one was started, on every way out.
class OpenPrinter {
public:
    OpenPrinter(Spooler& spooler, Spooler::Handle handle) : spooler_(spooler), handle_(handle) {}
    ~OpenPrinter() {
        if (documentStarted_) spooler_.endDocument(handle_);
        spooler_.closePrinter(handle_);
    }
    OpenPrinter(const OpenPrinter&) = delete;
    OpenPrinter& operator=(const OpenPrinter&) = delete;

    void documentStarted() { documentStarted_ = true; }
    // Ends the document now, so that its outcome can be reported; the destructor only closes.
    bool endDocument() {
        documentStarted_ = false;
        return spooler_.endDocument(handle_);
    }

private:
    Spooler& spooler_;
    Spooler::Handle handle_;
    bool documentStarted_ = false;
};

// One RAW document of one page; blocks, and throws PrinterException at the step that failed.
void spool(Spooler& spooler, const QString& printerName, const QByteArray& bytes) {
    const QString name = quoted(printerName);
    Spooler::Handle handle = 0;
    if (!spooler.openPrinter(printerName, &handle)) {
        throw PrinterException(QStringLiteral("Windows could not open printer ") + name +
                               QStringLiteral(" (error ") + errorCode(spooler) +
                               QStringLiteral("). Check the printer name in Settings."));
    }
    OpenPrinter printer(spooler, handle);

    if (spooler.startDocument(handle, WindowsSpoolerReceiptPrinter::kDocumentName,
                              QStringLiteral("RAW")) == 0) {
        throw PrinterException(
            QStringLiteral("Printer ") + name + QStringLiteral(" refused the print job (error ") +
            errorCode(spooler) + QStringLiteral("). Its driver must accept RAW data."));
    }
    printer.documentStarted();

    if (!spooler.startPage(handle)) {
        throw PrinterException(QStringLiteral("Printer ") + name +
                               QStringLiteral(" could not start a page (error ") +
                               errorCode(spooler) + QStringLiteral(")."));
    }

    quint32 written = 0;
    const bool wrote = spooler.write(handle, bytes, &written);
    // Read before the page ends: the next call may overwrite the thread's last error.
    const QString writeError = errorCode(spooler);
    spooler.endPage(handle);
    if (!wrote || written != static_cast<quint32>(bytes.size())) {
        throw PrinterException(QStringLiteral("Printer ") + name + QStringLiteral(" accepted ") +
                               QString::number(written) + QStringLiteral(" of ") +
                               QString::number(bytes.size()) + QStringLiteral(" bytes (error ") +
                               writeError + QStringLiteral(")."));
    }

    // The spooler may refuse the finished job only here (CUPS answers at the end of the
    // document), and a job it refused must not be reported as printed.
    if (!printer.endDocument()) {
        throw PrinterException(QStringLiteral("Printer ") + name +
                               QStringLiteral(" did not accept the finished print job (error ") +
                               errorCode(spooler) + QStringLiteral(")."));
    }
}

}  // namespace

const QString WindowsSpoolerReceiptPrinter::kDocumentName = QStringLiteral("QUILLO Receipt");

WindowsSpoolerReceiptPrinter::WindowsSpoolerReceiptPrinter(QString printerName,
                                                           std::shared_ptr<Spooler> spooler)
    : printerName_(printerName.trimmed()), spooler_(std::move(spooler)) {}

QFuture<void> WindowsSpoolerReceiptPrinter::print(QByteArray bytes) {
    // Only values cross to the worker: the spooler, the name and a copy of the bytes.
    return QtConcurrent::run(
        [](QPromise<void>& promise, std::shared_ptr<Spooler> spooler, QString name,
           QByteArray data) {
            try {
                spool(*spooler, name, data);
            } catch (...) {
                promise.setException(std::current_exception());
            }
        },
        spooler_, printerName_, bytes);
}

}  // namespace quillo
