#pragma once

#include "core/hardware/receipt_printer.h"

#include <QList>
#include <QPromise>
#include <QString>

#include <deque>
#include <memory>

namespace quillo::test {

// A transport that records the bytes of each job. Jobs succeed at once, unless the printer is
// holding them: then each stays open until the test completes or fails the oldest.
class FakeReceiptPrinter final : public ReceiptPrinter {
public:
    QFuture<void> print(QByteArray bytes) override;

    void holdJobs() { holding_ = true; }
    void completeOldest();
    void failOldest(const QString& message);

    const QList<QByteArray>& received() const { return received_; }
    int pendingJobs() const { return static_cast<int>(pending_.size()); }

private:
    bool holding_ = false;
    QList<QByteArray> received_;
    std::deque<std::shared_ptr<QPromise<void>>> pending_;
};

// The message of the PrinterException the future fails with, or "(succeeded)".
QString failureOf(QFuture<void> future);

}  // namespace quillo::test
