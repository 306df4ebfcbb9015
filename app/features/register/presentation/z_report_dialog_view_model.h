#pragma once

#include "core/hardware/receipt_printer.h"
#include "features/register/application/z_report_layout.h"
#include "features/register/application/z_report_service.h"
#include "features/sales/application/receipt_printing_service.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillo {

// The rules of the shift report dialog: builds the report once, lays it out for the store's
// paper and header, and prints it on request. Results that arrive after the dialog closed are
// dropped.
class ZReportDialogViewModel : public QObject {
    Q_OBJECT
public:
    using ConfigLoader = ReceiptPrintingService::ConfigLoader;
    // The printer of the screen at the moment of printing.
    using PrinterLookup = std::function<std::shared_ptr<ReceiptPrinter>()>;

    static inline const QString kPrintLabel = QStringLiteral("Print Z Report");
    static inline const QString kRetryLabel = QStringLiteral("Try printing again");

    ZReportDialogViewModel(ZReportService service, QString shiftId, ConfigLoader configLoader,
                           bool printOnOpen, PrinterLookup printer, QObject* parent = nullptr);

    bool isLoaded() const { return layout_.has_value(); }
    const std::optional<QString>& loadError() const { return loadError_; }
    // The layout's width in characters; 0 until loaded.
    int columns() const { return layout_ ? layout_->columns() : 0; }
    const QList<ZLine>& lines() const { return lines_; }
    QString previewText() const;

    const std::optional<QString>& statusMessage() const { return status_; }
    bool statusIsFailure() const { return statusIsFailure_; }
    bool isPrinting() const { return printing_; }
    bool canPrint() const { return isLoaded() && !printing_; }
    QString printLabel() const { return statusIsFailure_ ? kRetryLabel : kPrintLabel; }

    // Started once, when the dialog is first shown; prints at the end when asked to on open.
    QCoro::Task<> load();
    // Sends the same lines again on every call; does nothing until loaded or while printing.
    QCoro::Task<> print();

signals:
    void changed();

private:
    ZReportService service_;
    QString shiftId_;
    ConfigLoader configLoader_;
    bool printOnOpen_;
    PrinterLookup printer_;

    std::optional<ZReportLayout> layout_;
    QList<ZLine> lines_;
    std::optional<QString> loadError_;
    std::optional<QString> status_;
    bool statusIsFailure_ = false;
    bool printing_ = false;
};

}  // namespace quillo
