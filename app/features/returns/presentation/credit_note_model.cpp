/*
 * Encodes the credit note's printer bytes and on-screen preview once, when the model is built from
 * the return record. Each print request then sends those same bytes to a printer looked up at that
 * moment. print() keeps a printing flag and the last failure text, and emits changed both when it
 * starts and when it finishes. printed is emitted only after a send that threw no exception.
 */
#include "features/returns/presentation/credit_note_model.h"

#include "core/domain/log.h"
#include "core/domain/notice.h"
#include "core/hardware/latin1_line_writer.h"
#include "core/hardware/unavailable_receipt_printer.h"
#include "features/returns/application/return_receipt_encoder.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

CreditNoteModel::CreditNoteModel(ReturnRecord record, PrinterLookup printer, QObject* parent)
    : QObject(parent),
      record_(std::move(record)),
      printer_(std::move(printer)),
      bytes_(ReturnReceiptEncoder().encode(record_)),
      preview_(Latin1LineWriter::previewText(bytes_)) {}

QCoro::Task<> CreditNoteModel::print() {
    // A request made while another is still being sent is dropped, so the note is never sent twice
    // at once.
    if (printing_) co_return;
    QPointer<CreditNoteModel> self(this);
    std::shared_ptr<ReceiptPrinter> printer =
        printer_ ? printer_() : UnavailableReceiptPrinter::instance();
    printing_ = true;
    failure_.reset();
    emit changed();

    std::optional<QString> failure;
    try {
        QFuture<void> sending = printer->print(bytes_);
        co_await sending;
    } catch (const std::exception& error) {
        failure =
            failureNotice(error, lcQuillo(),
                          QStringLiteral("credit note %1 not printed:").arg(record_.returnNumber),
                          QStringLiteral("Printer error: "))
                .text;
    }
    // Closed meanwhile: the job finishes in the queue, nobody is told.
    if (!self) co_return;
    // The flag and the failure are set together before changed, so the view never sees a finished
    // job without its outcome.
    printing_ = false;
    failure_ = failure;
    emit changed();
    if (!failure) emit printed();
}

}  // namespace quillo
