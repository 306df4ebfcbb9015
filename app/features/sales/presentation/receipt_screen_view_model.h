#pragma once

#include "core/database/rows.h"
#include "core/domain/message_kind.h"
#include "core/hardware/receipt_printer.h"
#include "features/sales/application/receipt_printing_service.h"
#include "features/sales/domain/receipt_details.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillo {

class SalesRepository;

// What the receipt screen reads for one sale; everything but the sale itself may be missing.
struct ReceiptViewData : ReceiptDetails {
    std::optional<StoreConfig> config;
};

// One "label: value" row of the receipt card.
struct ReceiptCardRow {
    QString label;
    QString value;
    // Shown in the success colour (the discount).
    bool highlighted = false;
    bool operator==(const ReceiptCardRow&) const = default;
};

// One sale line: the name, the quantity at the unit price under it, the line total at the right.
struct ReceiptCardLine {
    QString name;
    QString detail;
    QString total;
    bool operator==(const ReceiptCardLine&) const = default;
};

// Every text of the on-screen receipt, top to bottom, with the store's fallbacks applied.
struct ReceiptCard {
    QString storeName;
    QString address;
    QString contact;
    QString tin;
    QString header;
    QList<ReceiptCardRow> details;
    QList<ReceiptCardLine> lines;
    QString itemsSold;
    QList<ReceiptCardRow> summary;
    QString totalDue;
    QList<ReceiptCardRow> tenders;
    std::optional<QString> loyalty;
    bool showBarcode = true;
    QString receiptNumber;
    QString footer;
    QString returnPolicy;
    std::optional<QString> perishableAdvisory;
};

// The rules of the receipt screen: loads the sale with the store's details, turns them into the
// card's texts, prints the sale again and reads it again before a return.
class ReceiptScreenViewModel : public QObject {
    Q_OBJECT
public:
    using ConfigLoader = ReceiptPrintingService::ConfigLoader;
    // The printer of the screen at the moment of printing.
    using PrinterLookup = std::function<std::shared_ptr<ReceiptPrinter>()>;

    static inline const QString kPrinted = QStringLiteral("Receipt sent to printer.");
    // Shown when the store has none of its own.
    static inline const QString kSampleAddress =
        QStringLiteral("12 Marina Road, Lagos Island, Lagos");
    static inline const QString kSamplePhone = QStringLiteral("+234 800 000 0000");
    static inline const QString kSampleEmail = QStringLiteral("hello@quilloretail.ng");
    static inline const QString kSampleTin = QStringLiteral("TIN: 00000000-0001");
    // Put before the staff text of a sale that cannot be read.
    static inline const QString kFailurePrefix = QStringLiteral("This sale could not be loaded: ");
    // A sale id that names no stored sale.
    static inline const QString kNotFound = QStringLiteral("This sale could not be found.");

    ReceiptScreenViewModel(SalesRepository& sales, QString saleId, std::optional<QString> shiftId,
                           std::optional<QString> cashierName, bool allowReturns,
                           ConfigLoader configLoader, PrinterLookup printer,
                           QObject* parent = nullptr);

    const QString& saleId() const { return saleId_; }
    const std::optional<QString>& shiftId() const { return shiftId_; }
    const std::optional<QString>& cashierName() const { return cashierName_; }
    bool allowReturns() const { return allowReturns_; }

    // Nothing until the sale has been read; a sale that cannot be read leaves it so.
    const std::optional<ReceiptCard>& card() const { return card_; }
    // Why the sale could not be read, in staff words; nothing while it loads or once it has.
    const std::optional<QString>& failure() const { return failure_; }
    bool isPrinting() const { return printing_; }

    // Started once, when the screen is first shown.
    QCoro::Task<> load();
    // Prints the sale by its id alone: no cashier, no drawer, no reprint mark. Ignored while a
    // print is on its way.
    QCoro::Task<> print();
    // The sale's receipt number read afresh, for the return dialog; a failure propagates.
    QCoro::Task<QString> receiptNumberForReturn();

    static ReceiptCard cardFor(const ReceiptViewData& data,
                               const std::optional<QString>& cashierName);

signals:
    void changed();
    void notify(const QString& text, MessageKind kind);

private:
    SalesRepository& sales_;
    QString saleId_;
    std::optional<QString> shiftId_;
    std::optional<QString> cashierName_;
    bool allowReturns_;
    ConfigLoader configLoader_;
    PrinterLookup printer_;
    std::optional<ReceiptCard> card_;
    std::optional<QString> failure_;
    bool printing_ = false;
};

}  // namespace quillo
