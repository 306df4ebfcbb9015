#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quillo {

// One item line of a printed receipt.
struct ReceiptPrintLine {
    std::int64_t quantity = 0;
    QString name = {};  // the product name as sold
    std::int64_t lineTotalKobo = 0;
};

// One tender of a printed receipt.
struct ReceiptPaymentPrintLine {
    QString method = {};  // a payment method name, such as "cash"
    std::int64_t amountKobo = 0;
};

// Everything one sale receipt prints, filled from a stored sale and the store configuration.
struct ReceiptPrintDocument {
    QString receiptNumber = {};  // also the barcode data
    QDateTime completedAt = {};  // printed in local time
    QList<ReceiptPrintLine> lines = {};
    std::int64_t subtotalKobo = 0;
    std::int64_t vatKobo = 0;
    std::int64_t salesTaxKobo = 0;
    QString salesTaxLabel = {};  // may be blank
    std::int64_t totalKobo = 0;
    QString paymentMethod = {};  // as stored: cash, card, transfer, credit or split
    std::optional<QString> customerName = {};
    QList<ReceiptPaymentPrintLine> payments = {};  // may be empty
    std::int64_t discountKobo = 0;                 // a positive amount
    std::int64_t loyaltyPointsEarned = 0;
    std::int64_t loyaltyPointsRedeemed = 0;
    std::optional<QString> promoNotes = {};  // what the discount was for
    std::optional<QString> storeName = {};
    QStringList headerLines = {};             // address, phone, tax number, till, header text
    std::optional<QString> cashierName = {};  // absent when the store hides it
    QStringList footerLines = {};             // receipt footer, return-policy notice
    bool showBarcode = false;
    bool reprint = false;
};

}  // namespace quillo
