#pragma once

#include "core/hardware/receipt_printer.h"

#include <QString>

#include <chrono>

namespace quillo {

// Raw TCP to a network printer (usually port 9100), on the UI event loop with an asynchronous
// socket. Connecting, flushing and closing are each bounded by the time-out.
class NetworkReceiptPrinter final : public ReceiptPrinter {
public:
    static constexpr int kDefaultPort = 9100;
    static constexpr std::chrono::milliseconds kTimeout{5000};

    NetworkReceiptPrinter(QString host, int port, std::chrono::milliseconds timeout = kTimeout);

    const QString& host() const { return host_; }
    int port() const { return port_; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    QFuture<void> print(QByteArray bytes) override;

private:
    QString host_;
    int port_;
    std::chrono::milliseconds timeout_;
};

}  // namespace quillo
