/*
 * Encodes the transfer into printer bytes once, at construction. The preview and the number text
 * are built from those stored bytes and the transfer. print() is a coroutine that sends the same
 * bytes to the given printer each time it is called, and reports success or failure through the
 * notify signal.
 */
#include "features/transfers/presentation/waybill_view_model.h"

#include "core/domain/log.h"
#include "core/hardware/latin1_line_writer.h"
#include "core/hardware/receipt_printer.h"
#include "features/transfers/application/transfer_waybill_encoder.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

WaybillViewModel::WaybillViewModel(StockTransferRecord transfer, QObject* parent)
    : QObject(parent),
      transfer_(std::move(transfer)),
      bytes_(TransferWaybillEncoder().encode(transfer_)) {}

QString WaybillViewModel::previewText() const {
    return Latin1LineWriter::previewText(bytes_);
}

QString WaybillViewModel::numberText() const {
    return QStringLiteral("Waybill #: ") + transfer_.transferNumber;
}

QCoro::Task<> WaybillViewModel::print(std::shared_ptr<ReceiptPrinter> printer) {
    // The view model can be deleted while the job is awaited, for example when the dialog closes.
    // This guard keeps the emit below from running on a dead object.
    QPointer<WaybillViewModel> self(this);
    // Starts as the success notice and is replaced only when the print job throws a
    // std::exception.
    Notice outcome{kPrinted, MessageKind::Success};
    try {
        QFuture<void> job = printer->print(bytes_);
        co_await job;
    } catch (const std::exception& error) {
        outcome = failureNotice(error, lcQuillo(), QStringLiteral("waybill not printed:"),
                                QStringLiteral("Printer error: "));
    }
    if (self) emit notify(outcome);
}

}  // namespace quillo
