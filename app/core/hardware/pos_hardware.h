#pragma once

#include "core/domain/clock.h"
#include "core/hardware/printer_settings.h"
#include "core/hardware/receipt_printer.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace quillo {

// The one owner of the receipt printer and the cash drawer. Every print job and drawer kick of
// the program goes through its serial queue, so the bytes of two jobs never interleave and a
// failed job fails only its own caller. Used on the UI thread only.
class PosHardware : public QObject {
    Q_OBJECT
public:
    using TransportFactory =
        std::function<std::shared_ptr<ReceiptPrinter>(const PrinterSettings& settings)>;

    explicit PosHardware(PrinterSettings settings = PrinterSettings(),
                         std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                         TransportFactory transportFactory = {}, QObject* parent = nullptr);

    const PrinterSettings& settings() const { return settings_; }
    bool isConfigured() const { return settings_.isConfigured(); }
    // The transport that jobs queued from now on will use.
    std::shared_ptr<ReceiptPrinter> transport() const { return transport_; }

    // Rebuilds the transport only when the settings really changed; jobs already queued keep
    // the transport they were queued with.
    void apply(const PrinterSettings& settings);

    // Queues the bytes after every job sent before; the future is this job's own outcome.
    QFuture<void> send(QByteArray bytes);
    QFuture<void> openDrawer();
    QByteArray drawerKick() const;
    QFuture<void> printTestPage();

    // A printer that prints through this queue.
    std::shared_ptr<ReceiptPrinter> printer();

    // Names compare exactly, in lower case, as payments store them.
    bool shouldOpenDrawerFor(const QString& paymentMethod,
                             const QStringList& tenderMethods = {}) const;

private:
    TransportFactory transportFactory_;
    std::shared_ptr<const Clock> clock_;
    PrinterSettings settings_;
    std::shared_ptr<ReceiptPrinter> transport_;
    // The last queued job; the next one starts when it settles, whatever its outcome.
    QFuture<void> tail_;
};

}  // namespace quillo
