#pragma once

#include "core/platform/spooler.h"

#include <QMutex>
#include <QSet>

#include <map>

namespace quillo::test {

// A spooler that records every call and fails where it is told to. Printers call it from worker
// threads, so it locks; it also notes whether any call came from the UI thread.
class FakeSpooler final : public Spooler {
public:
    enum class Step { open, startDocument, startPage, write, endPage, endDocument, close };

    // That step fails, leaving the code as the last error.
    void failAt(Step step, quint32 errorCode);
    // Writes succeed but take only this many bytes.
    void acceptOnly(quint32 count);
    void setPrinters(QStringList names);
    void failEnumeration();

    // One line per call, e.g. "open Kitchen", "startDocument 1 QUILLO Receipt RAW", "write 1 5".
    QStringList calls() const;
    QByteArray written() const;
    // Handles opened and not yet closed.
    int openHandles() const;
    bool calledOnUiThread() const;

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
    // Records the call and says whether the step is to fail.
    bool record(Step step, const QString& call);

    mutable QMutex mutex_;
    std::map<Step, quint32> failures_;
    qint64 acceptOnly_ = -1;
    QStringList printers_;
    bool enumerationFails_ = false;
    QStringList calls_;
    QByteArray written_;
    QSet<Handle> open_;
    Handle nextHandle_ = 1;
    quint32 lastError_ = 0;
    bool calledOnUiThread_ = false;
};

}  // namespace quillo::test
