/*
 * Loads one sale and the store's configuration, turns them into the texts of a ReceiptCard, prints
 * the sale again and reads its receipt number for a return. load and print are coroutines. After
 * each wait they check a guarded pointer to themselves and stop quietly if the view model is gone.
 * They report every change by emitting changed, and print also sends a notice with its outcome.
 * Each store text comes from the configuration first, then the stored settings where those are
 * consulted, then a fixed fallback.
 */
#include "features/sales/presentation/receipt_screen_view_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"
#include "core/domain/notice.h"
#include "core/hardware/unavailable_receipt_printer.h"
#include "features/sales/application/sales_repository.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcReceiptScreen, "quillo.sales.receipt")

// The trimmed text, or nothing when it is blank.
std::optional<QString> nonBlank(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// An absent text gives nothing, the same as a blank one.
std::optional<QString> nonBlank(const std::optional<QString>& text) {
    return text ? nonBlank(*text) : std::nullopt;
}

// A configuration field, trimmed, when there is a configuration and the field is not blank.
template <typename Field>
std::optional<QString> configured(const std::optional<StoreConfig>& config, Field field) {
    // `field` is a pointer to a QString member of StoreConfig. Applying it to the configuration
    // reads that member.
    return config ? nonBlank((*config).*field) : std::nullopt;
}

// A blank configured name falls through to the settings name, and a blank one there falls through
// to the fixed name.
QString storeNameOf(const ReceiptViewData& data) {
    if (auto name = configured(data.config, &StoreConfig::storeName)) return *name;
    if (data.settings)
        if (auto name = nonBlank(data.settings->storeName)) return *name;
    return QStringLiteral("QUILLO RETAIL STORE");
}

// The configured or stored number gets the "TIN: " prefix. kSampleTin is returned as it is, since
// it already carries the prefix.
QString tinOf(const ReceiptViewData& data) {
    if (auto tin = configured(data.config, &StoreConfig::tin))
        return QStringLiteral("TIN: ") + *tin;
    if (data.settings)
        if (auto tin = nonBlank(data.settings->tin)) return QStringLiteral("TIN: ") + *tin;
    return ReceiptScreenViewModel::kSampleTin;
}

// Order of precedence: the name passed to the screen, the cashier of the sale's shift, the shift
// id in parentheses, then the plain word.
QString cashierOf(const ReceiptViewData& data, const std::optional<QString>& cashierName) {
    if (cashierName) return *cashierName;
    if (data.shift) return data.shift->cashierName;
    if (data.receipt.sale.shiftId)
        return QStringLiteral("Cashier (") + *data.receipt.sale.shiftId + QLatin1Char(')');
    return QStringLiteral("Cashier");
}

QString footerOf(const ReceiptViewData& data) {
    if (auto footer = configured(data.config, &StoreConfig::receiptFooter)) return *footer;
    // The settings footer is used as stored, untrimmed, as long as it is not empty.
    if (data.settings && !data.settings->receiptFooter.isEmpty())
        return data.settings->receiptFooter;
    return QStringLiteral("*** THANK YOU FOR YOUR PATRONAGE! ***");
}

QString returnPolicyOf(const ReceiptViewData& data) {
    if (auto notice = configured(data.config, &StoreConfig::returnPolicyNotice)) return *notice;
    // Without a configuration the window is 7 days. With returnWindowDays 14 the sentence reads
    // "within 14 days". A configured notice replaces the whole sentence.
    const int days = data.config ? data.config->returnWindowDays : 7;
    return QStringLiteral("Goods sold in good condition are returnable\nwithin ") +
           QString::number(days) + QStringLiteral(" days upon presentation of this slip.");
}

// Example: method "cash" gives "TENDERED (CASH)".
QString tenderLabel(const QString& method) {
    return QStringLiteral("TENDERED (") + method.toUpper() + QLatin1Char(')');
}

}  // namespace

ReceiptScreenViewModel::ReceiptScreenViewModel(SalesRepository& sales, QString saleId,
                                               std::optional<QString> shiftId,
                                               std::optional<QString> cashierName,
                                               bool allowReturns, ConfigLoader configLoader,
                                               PrinterLookup printer, QObject* parent)
    : QObject(parent),
      sales_(sales),
      saleId_(std::move(saleId)),
      shiftId_(std::move(shiftId)),
      cashierName_(std::move(cashierName)),
      allowReturns_(allowReturns),
      configLoader_(std::move(configLoader)),
      printer_(std::move(printer)) {}

QCoro::Task<> ReceiptScreenViewModel::load() {
    QPointer<ReceiptScreenViewModel> self(this);
    std::optional<ReceiptDetails> details;
    try {
        QFuture<std::optional<ReceiptDetails>> reading = sales_.receiptDetails(saleId_, shiftId_);
        details = co_await reading;
    } catch (const std::exception& error) {
        // Shown as failed, never as a wait that does not end; the log keeps the kind.
        const Notice failed =
            failureNotice(error, lcReceiptScreen(),
                          QStringLiteral("sale \"%1\" not read:").arg(saleId_), kFailurePrefix);
        if (!self) co_return;
        failure_ = failed.text;
        emit changed();
        co_return;
    }
    if (!self) co_return;
    if (!details) {
        qCWarning(lcReceiptScreen) << "sale" << saleId_ << "not found";
        // A missing sale sets its own failure text, separate from a read that throws.
        failure_ = kNotFound;
        emit changed();
        co_return;
    }
    // The configuration is read only after the sale was found. A read that throws sets no failure
    // and no card here.
    QCoro::Task<std::optional<StoreConfig>> loading =
        ReceiptPrintingService::loadConfig(configLoader_);
    std::optional<StoreConfig> config = co_await loading;
    if (!self) co_return;
    card_ = cardFor(ReceiptViewData{std::move(*details), std::move(config)}, cashierName_);
    emit changed();
}

QCoro::Task<> ReceiptScreenViewModel::print() {
    // A second press while a print is running returns without doing anything.
    if (printing_) co_return;
    QPointer<ReceiptScreenViewModel> self(this);
    std::shared_ptr<ReceiptPrinter> printer =
        printer_ ? printer_() : UnavailableReceiptPrinter::instance();
    printing_ = true;
    // Lets the screen disable its print controls before the print starts.
    emit changed();
    const ReceiptPrintingService service(sales_, std::move(printer), configLoader_);
    // Starts as the success notice and is replaced by the failure notice if printing throws.
    Notice outcome{kPrinted, MessageKind::Success};
    try {
        QCoro::Task<> printing = service.printReceipt(saleId_);
        co_await printing;
    } catch (const std::exception& error) {
        outcome = failureNotice(error, lcReceiptScreen(),
                                QStringLiteral("sale \"%1\" not printed:").arg(saleId_));
    }
    // If the view model was destroyed during the print, no flag is reset and no notice is sent.
    if (!self) co_return;
    printing_ = false;
    emit changed();
    emit notify(outcome.text, outcome.kind);
}

QCoro::Task<QString> ReceiptScreenViewModel::receiptNumberForReturn() {
    // Reads the sale again through receiptFor instead of using the card, and an exception from the
    // read is not caught.
    QFuture<Receipt> reading = sales_.receiptFor(saleId_);
    const Receipt receipt = co_await reading;
    QString number = receipt.sale.receiptNumber;
    co_return number;
}

ReceiptCard ReceiptScreenViewModel::cardFor(const ReceiptViewData& data,
                                            const std::optional<QString>& cashierName) {
    // Builds the card from its arguments alone, without touching any view model state.
    const Sale& sale = data.receipt.sale;
    const std::optional<StoreConfig>& config = data.config;
    ReceiptCard card;
    card.storeName = storeNameOf(data).toUpper();
    card.address = configured(config, &StoreConfig::address).value_or(kSampleAddress);
    card.contact =
        QStringLiteral("Tel: ") + configured(config, &StoreConfig::phone).value_or(kSamplePhone) +
        QStringLiteral(" • ") + configured(config, &StoreConfig::email).value_or(kSampleEmail);
    card.tin = tinOf(data);
    card.header = configured(config, &StoreConfig::receiptHeader)
                      .value_or(QStringLiteral("*** TAX INVOICE / CASH RECEIPT ***"));

    card.details = {
        {QStringLiteral("RECEIPT NO"), sale.receiptNumber},
        {QStringLiteral("DATE"), formatWeekdayDate(sale.completedAt)},
        {QStringLiteral("TIME"), formatTime12Hour(sale.completedAt)},
        {QStringLiteral("CASHIER"), cashierOf(data, cashierName)},
        {QStringLiteral("TERMINAL"), config ? config->terminalId + QStringLiteral(" (") +
                                                  config->stationLocation + QLatin1Char(')')
                                            : QStringLiteral("REG-01 (Station A)")},
    };
    if (auto customer = nonBlank(sale.customerName))
        card.details.append({QStringLiteral("CUSTOMER"), *customer});

    // Adds up the quantities across lines. Example: two lines of 3 and 1 give "4 pcs (2 lines)".
    qint64 units = 0;
    for (const SaleLine& line : data.receipt.lines) {
        units += line.quantity;
        card.lines.append({line.productName,
                           QStringLiteral("  ") + QString::number(line.quantity) +
                               QStringLiteral(" × ") + Money::formatNaira(line.unitPriceKobo),
                           Money::formatNaira(line.lineTotalKobo)});
    }
    card.itemsSold = QString::number(units) + QStringLiteral(" pcs (") +
                     QString::number(data.receipt.lines.size()) + QStringLiteral(" lines)");

    card.summary.append({QStringLiteral("SUBTOTAL"), Money::formatNaira(sale.subtotalKobo)});
    // A discount row appears only for a positive amount. It is named after the promo notes when
    // those are present and non-empty, shows a minus sign, and is highlighted.
    if (sale.discountKobo > 0) {
        const bool named = sale.promoNotes && !sale.promoNotes->isEmpty();
        card.summary.append(
            {named ? QStringLiteral("DISCOUNT (") + *sale.promoNotes + QLatin1Char(')')
                   : QStringLiteral("DISCOUNT / SAVINGS"),
             QStringLiteral("\u2212") + Money::formatNaira(sale.discountKobo), true});
    }
    // VAT is shown when it is positive or when there is no sales tax, so a sale with neither still
    // shows VAT. Example: VAT 0 with sales tax 500 kobo shows only the SALES TAX row.
    if (sale.vatKobo > 0 || sale.salesTaxKobo == 0)
        card.summary.append({QStringLiteral("VAT"), Money::formatNaira(sale.vatKobo)});
    if (sale.salesTaxKobo > 0)
        card.summary.append({QStringLiteral("SALES TAX"), Money::formatNaira(sale.salesTaxKobo)});
    card.totalDue = Money::formatNaira(sale.totalKobo);

    for (const SalePayment& payment : data.receipt.payments)
        card.tenders.append(
            {tenderLabel(payment.paymentMethod), Money::formatNaira(payment.amountKobo)});
    // With no payments recorded, one tender row is made from the sale's own method for the full
    // total.
    if (data.receipt.payments.empty())
        card.tenders.append({tenderLabel(sale.paymentMethod), Money::formatNaira(sale.totalKobo)});
    // The change row is always appended last, which the screen relies on when naming it.
    card.tenders.append({QStringLiteral("CHANGE RETURNED"), Money::formatNaira(0)});

    // Points earned take precedence. Points redeemed are shown only when none were earned, and
    // with neither there is no loyalty line.
    if (sale.loyaltyPointsEarned >= 1)
        card.loyalty = QStringLiteral("Loyalty Points Earned: +") +
                       QString::number(sale.loyaltyPointsEarned) + QStringLiteral(" pts");
    else if (sale.loyaltyPointsRedeemed > 0)
        card.loyalty = QStringLiteral("Loyalty Points Redeemed: ") +
                       QString::number(sale.loyaltyPointsRedeemed) + QStringLiteral(" pts");

    // Without a configuration the barcode is shown.
    card.showBarcode = !config || config->showBarcodeOnReceipt;
    card.receiptNumber = sale.receiptNumber;
    card.footer = footerOf(data);
    card.returnPolicy = returnPolicyOf(data);
    card.perishableAdvisory = configured(config, &StoreConfig::perishableAdvisory);
    return card;
}

}  // namespace quillo
