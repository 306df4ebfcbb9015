/*
 * Records each spooler call as a line of text and fails the steps it was told to fail. Each public
 * method takes the mutex, then calls record(), which logs the call, notes whether it came from the
 * UI thread and looks up a set failure. Handles come from a counter starting at 1, and a set
 * tracks the ones still open.
 */
#include "fake_spooler.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <stdexcept>

namespace quillo::test {

void FakeSpooler::failAt(Step step, quint32 errorCode) {
    QMutexLocker lock(&mutex_);
    // A later call for the same step replaces the code; nothing clears it.
    failures_[step] = errorCode;
}

void FakeSpooler::acceptOnly(quint32 count) {
    QMutexLocker lock(&mutex_);
    // Stored widened to qint64, so the default -1 can mean no limit.
    acceptOnly_ = count;
}

void FakeSpooler::setPrinters(QStringList names) {
    QMutexLocker lock(&mutex_);
    printers_ = std::move(names);
}

void FakeSpooler::failEnumeration() {
    QMutexLocker lock(&mutex_);
    enumerationFails_ = true;
}

QStringList FakeSpooler::calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
}

QByteArray FakeSpooler::written() const {
    QMutexLocker lock(&mutex_);
    return written_;
}

int FakeSpooler::openHandles() const {
    QMutexLocker lock(&mutex_);
    return open_.size();
}

bool FakeSpooler::calledOnUiThread() const {
    QMutexLocker lock(&mutex_);
    return calledOnUiThread_;
}

// Runs with the caller already holding the mutex, which is not recursive, so it does not lock.
bool FakeSpooler::record(Step step, const QString& call) {
    calls_.append(call);
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        calledOnUiThread_ = true;
    auto failure = failures_.find(step);
    if (failure == failures_.end()) return false;
    // Only failures update the last error; a success leaves the previous code in place.
    lastError_ = failure->second;
    return true;
}

bool FakeSpooler::openPrinter(const QString& printerName, Handle* handle) {
    QMutexLocker lock(&mutex_);
    *handle = 0;
    if (record(Step::open, QStringLiteral("open ") + printerName)) return false;
    *handle = nextHandle_++;
    open_.insert(*handle);
    return true;
}

quint32 FakeSpooler::startDocument(Handle handle, const QString& documentName,
                                   const QString& dataType) {
    QMutexLocker lock(&mutex_);
    if (record(Step::startDocument,
               QStringLiteral("startDocument %1 %2 %3").arg(handle).arg(documentName, dataType)))
        return 0;
    // Failure gives 0; success, any nonzero value, here a fixed 41.
    return 41;
}

bool FakeSpooler::startPage(Handle handle) {
    QMutexLocker lock(&mutex_);
    return !record(Step::startPage, QStringLiteral("startPage %1").arg(handle));
}

bool FakeSpooler::write(Handle handle, const QByteArray& bytes, quint32* written) {
    QMutexLocker lock(&mutex_);
    *written = 0;
    if (record(Step::write, QStringLiteral("write %1 %2").arg(handle).arg(bytes.size())))
        return false;
    // With acceptOnly(3), a 5-byte write stores the first 3 bytes, reports 3 and still returns
    // true.
    const qint64 taken =
        acceptOnly_ >= 0 ? std::min<qint64>(acceptOnly_, bytes.size()) : bytes.size();
    written_.append(bytes.left(taken));
    *written = static_cast<quint32>(taken);
    return true;
}

bool FakeSpooler::endPage(Handle handle) {
    QMutexLocker lock(&mutex_);
    return !record(Step::endPage, QStringLiteral("endPage %1").arg(handle));
}

bool FakeSpooler::endDocument(Handle handle) {
    QMutexLocker lock(&mutex_);
    return !record(Step::endDocument, QStringLiteral("endDocument %1").arg(handle));
}

bool FakeSpooler::closePrinter(Handle handle) {
    QMutexLocker lock(&mutex_);
    // A failing close is logged like any other call.
    const bool fails = record(Step::close, QStringLiteral("close %1").arg(handle));
    // A close releases the handle even when the spooler reports a failure.
    open_.remove(handle);
    return !fails;
}

quint32 FakeSpooler::lastError() const {
    QMutexLocker lock(&mutex_);
    return lastError_;
}

QStringList FakeSpooler::enumeratePrinters() {
    QMutexLocker lock(&mutex_);
    calls_.append(QStringLiteral("enumerate"));
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        calledOnUiThread_ = true;
    // The call is logged before the throw, so calls() shows the failed attempt.
    if (enumerationFails_) throw std::runtime_error("the spooler is not running");
    return printers_;
}

}  // namespace quillo::test
