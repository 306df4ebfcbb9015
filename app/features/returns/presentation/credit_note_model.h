#pragma once

#include "core/hardware/receipt_printer.h"
#include "features/returns/domain/return_record.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillo {

// The rules of the credit note dialog: the voucher of one stored return, encoded once, its
// on-screen preview, and printing it as often as staff ask.
class CreditNoteModel : public QObject {
    Q_OBJECT
public:
    // The printer of the dialog at the moment of printing.
    using PrinterLookup = std::function<std::shared_ptr<ReceiptPrinter>()>;

    static inline const QString kPrinted =
        QStringLiteral("Credit Note sent to 80mm thermal printer.");

    CreditNoteModel(ReturnRecord record, PrinterLookup printer, QObject* parent = nullptr);

    const ReturnRecord& record() const { return record_; }
    const QByteArray& bytes() const { return bytes_; }
    const QString& previewText() const { return preview_; }
    bool isPrinting() const { return printing_; }
    // "Printer error: " and the printer's text after a failed print, until the next try.
    const std::optional<QString>& failure() const { return failure_; }

    // Sends the whole note; `printed` follows a success.
    QCoro::Task<> print();

signals:
    void changed();
    void printed();

private:
    ReturnRecord record_;
    PrinterLookup printer_;
    QByteArray bytes_;
    QString preview_;
    bool printing_ = false;
    std::optional<QString> failure_;
};

}  // namespace quillo
