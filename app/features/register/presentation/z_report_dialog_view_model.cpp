/*
 * Drives the shift report dialog's state. load() runs a free coroutine that builds the report and
 * loads the store config, then stores the resulting layout and lines. print() sends the layout's
 * escPos output to whichever printer is looked up at that moment. Each coroutine keeps a QPointer
 * to the view model and checks it after its await, so a view model destroyed while work is pending
 * is never written to. Every state change ends with changed(), and the view reads the new state
 * back through the accessors; print() does nothing until load() has stored a layout.
 */
#include "features/register/presentation/z_report_dialog_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/hardware/unavailable_receipt_printer.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcZReport, "quillo.register.zreport")

struct LaidOut {
    ZReportLayout layout;
    QList<ZLine> lines;
};

// The receipt header less the header text itself: the report has its own title.
QStringList headerLinesOf(const StoreConfig& config) {
    // removeAll drops every line equal to the header text, not only the first one; the other lines
    // keep their order.
    QStringList lines = config.receiptHeaderLines();
    lines.removeAll(config.receiptHeader);
    return lines;
}

// A free coroutine over copies: nothing of the dialog is touched while it runs.
QCoro::Task<LaidOut> buildAndLayOut(ZReportService service, QString shiftId,
                                    ZReportDialogViewModel::ConfigLoader configLoader) {
    // The report is built before the config is loaded. A throw from either await leaves this
    // coroutine and reaches the catch in load().
    QFuture<ZReport> building = service.build(shiftId);
    const ZReport report = co_await building;
    QCoro::Task<std::optional<StoreConfig>> loading =
        ReceiptPrintingService::loadConfig(std::move(configLoader));
    const std::optional<StoreConfig> config = co_await loading;
    // Without a config the report still lays out, using a default ZReportLayout with no header
    // lines and no store name.
    if (!config) {
        const ZReportLayout layout;
        co_return LaidOut{layout, layout.lines(report, {}, std::nullopt)};
    }
    const ZReportLayout layout = ZReportLayout::forPaperWidth(config->paperWidthMm);
    co_return LaidOut{layout, layout.lines(report, headerLinesOf(*config), config->storeName)};
}

}  // namespace

ZReportDialogViewModel::ZReportDialogViewModel(ZReportService service, QString shiftId,
                                               ConfigLoader configLoader, bool printOnOpen,
                                               PrinterLookup printer, QObject* parent)
    : QObject(parent),
      service_(std::move(service)),
      shiftId_(std::move(shiftId)),
      configLoader_(std::move(configLoader)),
      printOnOpen_(printOnOpen),
      printer_(std::move(printer)) {}

QString ZReportDialogViewModel::previewText() const {
    return layout_ ? layout_->preview(lines_) : QString();
}

QCoro::Task<> ZReportDialogViewModel::load() {
    // The QPointer turns null if the view model is destroyed during the await; a raw this would
    // dangle.
    QPointer<ZReportDialogViewModel> self(this);
    std::optional<LaidOut> laidOut;
    std::optional<QString> failure;
    try {
        // The members are passed by value, so the running coroutine holds no reference into this
        // object.
        QCoro::Task<LaidOut> building = buildAndLayOut(service_, shiftId_, configLoader_);
        laidOut = co_await building;
    } catch (const std::exception& error) {
        qCWarning(lcZReport) << "shift report" << shiftId_ << "not built:" << error.what();
        failure = staffTextOf(error);
    }
    // Once destroyed, both the result and any failure are dropped without being stored or logged
    // further.
    if (!self) co_return;
    if (failure) {
        loadError_ = failure;
        emit changed();
        co_return;
    }
    // Reaching here means the try finished without a throw, so laidOut holds a value.
    layout_ = laidOut->layout;
    lines_ = laidOut->lines;
    emit changed();
    // changed() is emitted before printing, so the preview shows before the print starts.
    if (!printOnOpen_) co_return;
    QCoro::Task<> printing = print();
    co_await printing;
}

QCoro::Task<> ZReportDialogViewModel::print() {
    // Rejects a call before load or while a job is in flight, so a second click cannot send the
    // lines twice.
    if (!layout_ || printing_) co_return;
    QPointer<ZReportDialogViewModel> self(this);
    // The printer is resolved per call, so a printer swapped on the screen after load is still the
    // one used.
    std::shared_ptr<ReceiptPrinter> printer =
        printer_ ? printer_() : UnavailableReceiptPrinter::instance();
    printing_ = true;
    // Clearing the status and the failure flag makes printLabel() show kPrintLabel again while the
    // job runs.
    status_.reset();
    statusIsFailure_ = false;
    emit changed();

    QString message;
    bool failed = false;
    try {
        QFuture<void> sending = printer->print(layout_->escPos(lines_));
        co_await sending;
        message = QStringLiteral("Z report sent to the printer.");
    } catch (const std::exception& error) {
        qCWarning(lcZReport) << "shift report not printed:" << error.what();
        message = QStringLiteral("Not printed: ") + staffTextOf(error);
        failed = true;
    }
    // Closed meanwhile: the job finishes in the queue, nobody is told.
    if (!self) co_return;
    // The status, the failure flag and printing_ are set together, then a single changed() is
    // emitted.
    status_ = message;
    statusIsFailure_ = failed;
    printing_ = false;
    emit changed();
}

}  // namespace quillo
