/*
 * Stands in for a printer transport: each job's bytes are recorded, and its future finishes at
 * once or, in holding mode, waits in a first-in-first-out queue until the test settles the oldest.
 */
#include "fake_receipt_printer.h"

#include "await.h"
#include "core/domain/errors.h"

namespace quillo::test {

QFuture<void> FakeReceiptPrinter::print(QByteArray bytes) {
    received_.append(bytes);
    // Shared so a held promise outlives this call.
    auto job = std::make_shared<QPromise<void>>();
    job->start();
    QFuture<void> future = job->future();
    if (holding_) {
        pending_.push_back(std::move(job));
    } else {
        job->finish();
    }
    return future;
}

void FakeReceiptPrinter::completeOldest() {
    // Needs at least one pending job.
    auto job = pending_.front();
    pending_.pop_front();
    job->finish();
}

void FakeReceiptPrinter::failOldest(const QString& message) {
    auto job = pending_.front();
    pending_.pop_front();
    // The exception is set before finish(), so await() rethrows it.
    job->setException(std::make_exception_ptr(PrinterException(message)));
    job->finish();
}

// Any other exception type passes through to the caller.
QString failureOf(QFuture<void> future) {
    try {
        await(future);
    } catch (const PrinterException& error) {
        return error.message();
    }
    return QStringLiteral("(succeeded)");
}

}  // namespace quillo::test
