#include "core/hardware/pos_hardware.h"

#include "core/domain/errors.h"
#include "core/hardware/cash_drawer.h"
#include "core/hardware/printer_transports.h"
#include "core/hardware/unavailable_receipt_printer.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QLocale>
#include <QPointer>
#include <QPromise>
#include <QThread>

namespace quillo {

namespace {

QCoro::Task<> runJob(QFuture<void> previous, std::shared_ptr<ReceiptPrinter> transport,
                     QByteArray bytes, std::shared_ptr<QPromise<void>> job) {
    try {
        co_await previous;
    } catch (...) {
        // The previous job's failure belongs to its own caller.
    }
    try {
        auto printing = transport->print(std::move(bytes));
        co_await printing;
    } catch (...) {
        job->setException(std::current_exception());
    }
    job->finish();
}

// Forwards to the queue for as long as the service lives.
class QueuedPrinter final : public ReceiptPrinter {
public:
    explicit QueuedPrinter(PosHardware* hardware) : hardware_(hardware) {}

    QFuture<void> print(QByteArray bytes) override {
        if (!hardware_) return UnavailableReceiptPrinter::instance()->print(std::move(bytes));
        return hardware_->send(std::move(bytes));
    }

private:
    QPointer<PosHardware> hardware_;
};

// Code units outside ASCII become "?"; the rest, control characters included, pass unchanged.
QByteArray asciiOrQuestionMarks(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
    return out;
}

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

}  // namespace

PosHardware::PosHardware(PrinterSettings settings, std::shared_ptr<const Clock> clock,
                         TransportFactory transportFactory, QObject* parent)
    : QObject(parent),
      transportFactory_(transportFactory
                            ? std::move(transportFactory)
                            : [](const PrinterSettings& s) { return receiptPrinterFor(s); }),
      clock_(std::move(clock)),
      settings_(std::move(settings)),
      transport_(transportFactory_(settings_)),
      tail_(QtFuture::makeReadyFuture()) {}

void PosHardware::apply(const PrinterSettings& settings) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (settings == settings_) return;
    settings_ = settings;
    transport_ = transportFactory_(settings_);
}

QFuture<void> PosHardware::send(QByteArray bytes) {
    // The order of jobs is the order of calls on the UI thread; there is no lock.
    Q_ASSERT(QThread::currentThread() == thread());
    auto job = std::make_shared<QPromise<void>>();
    QFuture<void> future = job->future();
    job->start();
    QFuture<void> previous = std::exchange(tail_, future);
    // Runs on its own once started; the futures carry its progress.
    runJob(std::move(previous), transport_, std::move(bytes), std::move(job));
    return future;
}

QFuture<void> PosHardware::openDrawer() {
    return send(drawerKick());
}

QByteArray PosHardware::drawerKick() const {
    return CashDrawer::kickCommand(settings_.drawerPin());
}

QFuture<void> PosHardware::printTestPage() {
    const QString printedAt =
        QLocale::c().toString(clock_->now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Initialise, centre and bold; the text stays centred to the cut.
    QByteArray page = bytesOf({27, 64, 27, 97, 1, 27, 69, 1});
    page += "QUILLO PRINTER TEST\n";
    page += bytesOf({27, 69, 0});
    page += asciiOrQuestionMarks(printerConnectionLabel(settings_.connection())) + '\n';
    page += asciiOrQuestionMarks(settings_.description()) + '\n';
    page += asciiOrQuestionMarks(printedAt) + '\n';
    page += "If you can read this, receipts will print.\n";
    page += bytesOf({10, 10, 10, 29, 86, 0});
    // The drawer is part of the test whatever the cash-sale setting says.
    page += drawerKick();
    return send(std::move(page));
}

std::shared_ptr<ReceiptPrinter> PosHardware::printer() {
    return std::make_shared<QueuedPrinter>(this);
}

bool PosHardware::shouldOpenDrawerFor(const QString& paymentMethod,
                                      const QStringList& tenderMethods) const {
    if (!settings_.isConfigured() || !settings_.openDrawerOnCash()) return false;
    const QString cash = QStringLiteral("cash");
    return paymentMethod == cash || tenderMethods.contains(cash);
}

}  // namespace quillo
