#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace quillo {

// The system print spooler, reduced to the calls that one RAW job needs. Calls block, so they
// belong on worker threads. A call reports failure by its result; lastError() then gives the
// spooler's code for the calling thread's last failed call, as the platform keeps it per thread.
class Spooler {
public:
    // Opaque; 0 is never a valid handle.
    using Handle = quintptr;

    virtual ~Spooler() = default;

    virtual bool openPrinter(const QString& printerName, Handle* handle) = 0;
    // Returns the job id, or 0 when the printer refused the job.
    virtual quint32 startDocument(Handle handle, const QString& documentName,
                                  const QString& dataType) = 0;
    virtual bool startPage(Handle handle) = 0;
    virtual bool write(Handle handle, const QByteArray& bytes, quint32* written) = 0;
    virtual bool endPage(Handle handle) = 0;
    virtual bool endDocument(Handle handle) = 0;
    virtual bool closePrinter(Handle handle) = 0;
    virtual quint32 lastError() const = 0;

    // The names of the installed printers, in the spooler's order; throws when it cannot be asked.
    virtual QStringList enumeratePrinters() = 0;
};

// The spooler of this platform.
std::shared_ptr<Spooler> makeSystemSpooler();

}  // namespace quillo
