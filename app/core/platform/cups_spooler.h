#pragma once

#include "core/platform/spooler.h"

#include <QMutex>

#include <memory>
#include <unordered_map>

namespace quillo {

// The system spooler on Linux: RAW jobs to a CUPS queue through libcups. Each open printer holds
// its own connection to the CUPS server, so jobs on different workers never share one. Error
// codes are CUPS's IPP status codes.
class CupsSpooler final : public Spooler {
public:
    CupsSpooler();
    ~CupsSpooler() override;

    bool openPrinter(const QString& printerName, Handle* handle) override;
    quint32 startDocument(Handle handle, const QString& documentName,
                          const QString& dataType) override;
    bool startPage(Handle handle) override;
    bool write(Handle handle, const QByteArray& bytes, quint32* written) override;
    bool endPage(Handle handle) override;
    bool endDocument(Handle handle) override;
    bool closePrinter(Handle handle) override;
    quint32 lastError() const override;
    QStringList enumeratePrinters() override;

private:
    struct Session;
    Session* session(Handle handle) const;

    mutable QMutex mutex_;
    std::unordered_map<Handle, std::unique_ptr<Session>> sessions_;
    Handle nextHandle_ = 1;
};

}  // namespace quillo
