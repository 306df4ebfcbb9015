/*
 * Sends RAW print jobs to CUPS queues through libcups, one session per open printer. openPrinter
 * connects, looks up the queue and its details and hands out a numbered handle. A job then calls
 * startDocument, startPage, write, endPage and endDocument in that order, each checked against the
 * session's documentOpen and pageOpen flags, and closePrinter drops the session. Failures return
 * false or job id 0 and leave a code in a per-thread slot that lastError reads.
 */
#include "core/platform/cups_spooler.h"

#include <QMutexLocker>

#include <cups/cups.h>

#include <sys/socket.h>
#include <stdexcept>

namespace quillo {

namespace {

// A remote CUPS server that does not answer must not hold a print worker for long.
constexpr int kConnectTimeoutMs = 10000;

// CUPS keeps its last error per thread; so do we, for failures CUPS itself does not record.
thread_local quint32 tLastError = 0;

// Success codes run from successful-ok up to the conflicting-attributes success; every IPP error
// code lies above them.
bool isSuccess(ipp_status_t status) {
    return status <= IPP_STATUS_OK_CONFLICTING;
}

// Returns false so that a bool method can record its code and fail in one return.
bool fail(quint32 code) {
    tLastError = code;
    return false;
}

// 0 is startDocument's no-job answer; a started job returns its positive id.
quint32 refuseJob(quint32 code) {
    fail(code);
    return 0;
}

// CUPS's own code when it recorded a failure, else the given one.
bool failFromCups(ipp_status_t fallback) {
    // A lookup that returned null may have recorded nothing, so cupsLastError still holds a
    // success and the fallback is used.
    const ipp_status_t recorded = cupsLastError();
    return fail(isSuccess(recorded) ? fallback : recorded);
}

http_t* connectToServer() {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        kConnectTimeoutMs, nullptr);
}

}  // namespace

struct CupsSpooler::Session {
    QByteArray printerName;
    http_t* http = nullptr;
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    int jobId = 0;
    bool documentOpen = false;
    bool pageOpen = false;

    // The cancel runs first because it needs the connection and destination that are freed after
    // it.
    ~Session() {
        // A job left open would sit in the queue holding nothing; the server is told to drop it.
        if (documentOpen) cupsCancelDestJob(http, dest, jobId);
        if (info) cupsFreeDestInfo(info);
        if (dest) cupsFreeDests(1, dest);
        if (http) httpClose(http);
    }
};

CupsSpooler::CupsSpooler() = default;
CupsSpooler::~CupsSpooler() = default;

// The mutex guards only the map lookup; the returned session is used without it.
CupsSpooler::Session* CupsSpooler::session(Handle handle) const {
    QMutexLocker lock(&mutex_);
    auto found = sessions_.find(handle);
    return found == sessions_.end() ? nullptr : found->second.get();
}

// On any failure `opened` is destroyed on return, releasing whatever it had acquired, and the
// handle stays 0, which never names a session because numbering starts at 1.
bool CupsSpooler::openPrinter(const QString& printerName, Handle* handle) {
    *handle = 0;
    auto opened = std::make_unique<Session>();
    opened->printerName = printerName.toUtf8();
    opened->http = connectToServer();
    if (!opened->http) return fail(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
    opened->dest = cupsGetNamedDest(opened->http, opened->printerName.constData(), nullptr);
    if (!opened->dest) return failFromCups(IPP_STATUS_ERROR_NOT_FOUND);
    opened->info = cupsCopyDestInfo(opened->http, opened->dest);
    if (!opened->info) return failFromCups(IPP_STATUS_ERROR_NOT_FOUND);

    QMutexLocker lock(&mutex_);
    *handle = nextHandle_++;
    sessions_.emplace(*handle, std::move(opened));
    return true;
}

quint32 CupsSpooler::startDocument(Handle handle, const QString& documentName,
                                   const QString& dataType) {
    Session* s = session(handle);
    if (!s || s->documentOpen) return refuseJob(IPP_STATUS_ERROR_INTERNAL);
    // Only untouched bytes are ours to send: a filtering queue would print ESC/POS as text.
    if (dataType != QLatin1String("RAW"))
        return refuseJob(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED);

    const QByteArray title = documentName.toUtf8();
    int jobId = 0;
    const ipp_status_t created =
        cupsCreateDestJob(s->http, s->dest, s->info, &jobId, title.constData(), 0, nullptr);
    // A success status without a positive job id is treated as a failure too.
    if (!isSuccess(created) || jobId <= 0) {
        failFromCups(IPP_STATUS_ERROR_INTERNAL);
        return 0;
    }

    if (cupsStartDestDocument(s->http, s->dest, s->info, jobId, title.constData(), CUPS_FORMAT_RAW,
                              0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        failFromCups(IPP_STATUS_ERROR_INTERNAL);
        // The start's code is kept across the cancel so that lastError reports why the start
        // failed.
        const quint32 code = tLastError;
        cupsCancelDestJob(s->http, s->dest, jobId);
        tLastError = code;
        return 0;
    }
    s->jobId = jobId;
    s->documentOpen = true;
    return static_cast<quint32>(jobId);
}

bool CupsSpooler::startPage(Handle handle) {
    Session* s = session(handle);
    if (!s || !s->documentOpen || s->pageOpen) return fail(IPP_STATUS_ERROR_INTERNAL);
    // Pages exist only as flags: RAW data has no page framing, but write is accepted only between
    // startPage and endPage.
    s->pageOpen = true;
    return true;
}

bool CupsSpooler::write(Handle handle, const QByteArray& bytes, quint32* written) {
    *written = 0;
    Session* s = session(handle);
    if (!s || !s->pageOpen) return fail(IPP_STATUS_ERROR_INTERNAL);
    // Nothing is sent for an empty write, and written stays 0.
    if (bytes.isEmpty()) return true;
    if (cupsWriteRequestData(s->http, bytes.constData(), static_cast<size_t>(bytes.size())) !=
        HTTP_STATUS_CONTINUE)
        return failFromCups(IPP_STATUS_ERROR_INTERNAL);
    *written = static_cast<quint32>(bytes.size());
    return true;
}

bool CupsSpooler::endPage(Handle handle) {
    Session* s = session(handle);
    if (!s || !s->pageOpen) return fail(IPP_STATUS_ERROR_INTERNAL);
    s->pageOpen = false;
    return true;
}

bool CupsSpooler::endDocument(Handle handle) {
    Session* s = session(handle);
    if (!s || !s->documentOpen) return fail(IPP_STATUS_ERROR_INTERNAL);
    // The flags are cleared before finishing, so even a failed finish leaves the destructor no job
    // to cancel.
    s->documentOpen = false;
    s->pageOpen = false;
    const ipp_status_t finished = cupsFinishDestDocument(s->http, s->dest, s->info);
    if (!isSuccess(finished)) return fail(finished);
    return true;
}

bool CupsSpooler::closePrinter(Handle handle) {
    // The session leaves the map under the lock but is destroyed when `closed` goes out of scope
    // after it, so the destructor's network calls do not hold the mutex.
    std::unique_ptr<Session> closed;
    {
        QMutexLocker lock(&mutex_);
        auto found = sessions_.find(handle);
        if (found == sessions_.end()) return fail(IPP_STATUS_ERROR_INTERNAL);
        closed = std::move(found->second);
        sessions_.erase(found);
    }
    return true;
}

quint32 CupsSpooler::lastError() const {
    return tLastError;
}

QStringList CupsSpooler::enumeratePrinters() {
    http_t* http = connectToServer();
    if (!http) throw std::runtime_error("The CUPS server cannot be reached.");
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // Instances are option presets of a queue, not printers of their own.
        if (dests[i].instance == nullptr) names.append(QString::fromUtf8(dests[i].name));
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    return names;
}

std::shared_ptr<Spooler> makeSystemSpooler() {
    return std::make_shared<CupsSpooler>();
}

}  // namespace quillo
