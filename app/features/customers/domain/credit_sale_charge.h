#pragma once

#include <QDateTime>
#include <QString>

namespace quillo {

// A sale's credit tender, charged to the customer's account inside the sale's transaction.
struct CreditSaleCharge {
    QString transactionId;
    QString customerId;
    qint64 amountKobo = 0;
    QString saleId;
    QString receiptNumber;
    QDateTime occurredAt;  // UTC
};

}  // namespace quillo
