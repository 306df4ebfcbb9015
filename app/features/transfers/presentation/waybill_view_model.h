#pragma once

#include "core/domain/notice.h"
#include "features/transfers/domain/stock_transfer_record.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace quillo {

class ReceiptPrinter;

// The waybill of one transfer: its printer bytes, encoded once, the preview of those bytes and
// the print. Every print queues one more job; its outcome comes back as a notice.
class WaybillViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kPrinted = QStringLiteral("Waybill sent to printer successfully.");

    explicit WaybillViewModel(StockTransferRecord transfer, QObject* parent = nullptr);

    const StockTransferRecord& transfer() const { return transfer_; }
    const QByteArray& bytes() const { return bytes_; }
    QString previewText() const;
    QString numberText() const;

    QCoro::Task<> print(std::shared_ptr<ReceiptPrinter> printer);

signals:
    void notify(const Notice& notice);

private:
    StockTransferRecord transfer_;
    QByteArray bytes_;
};

}  // namespace quillo
