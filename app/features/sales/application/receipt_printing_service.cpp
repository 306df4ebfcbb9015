/*
 * Turns a stored sale into printer bytes. printStoredSale reads the receipt, loads the store
 * configuration, builds a ReceiptPrintDocument, encodes it and hands the bytes to the printer, in
 * that order. The service only holds its members and starts that coroutine with copies of them.
 */
#include "features/sales/application/receipt_printing_service.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/hardware/esc_pos_receipt_encoder.h"
#include "core/hardware/receipt_print_document.h"

#include <qcoro/qcorofuture.h>

namespace quillo {
namespace {

// Used when no configuration is loaded, so the sales tax line still has a label.
const QString kDefaultSalesTaxLabel = QString::fromLatin1(StoreConfig::kDefaultSalesTaxLabel);

// Sale totals, lines and payments are copied as stored; the configuration adds the store name,
// header and footer lines and the barcode, and decides whether the cashier prints.
ReceiptPrintDocument documentFor(const Receipt& receipt, const std::optional<StoreConfig>& config,
                                 const ReceiptPrintOptions& options) {
    const Sale& sale = receipt.sale;
    ReceiptPrintDocument d;
    d.receiptNumber = sale.receiptNumber;
    d.completedAt = sale.completedAt;
    for (const SaleLine& line : receipt.lines)
        d.lines.append({line.quantity, line.productName, line.lineTotalKobo});
    d.subtotalKobo = sale.subtotalKobo;
    d.vatKobo = sale.vatKobo;
    d.salesTaxKobo = sale.salesTaxKobo;
    d.salesTaxLabel = config ? config->salesTaxLabel : kDefaultSalesTaxLabel;
    d.totalKobo = sale.totalKobo;
    d.paymentMethod = sale.paymentMethod;
    d.customerName = sale.customerName;
    for (const SalePayment& payment : receipt.payments)
        d.payments.append({payment.paymentMethod, payment.amountKobo});
    d.discountKobo = sale.discountKobo;
    d.loyaltyPointsEarned = sale.loyaltyPointsEarned;
    d.loyaltyPointsRedeemed = sale.loyaltyPointsRedeemed;
    d.promoNotes = sale.promoNotes;
    if (config) {
        d.storeName = config->storeName;
        d.headerLines = config->receiptHeaderLines();
        // With a configuration the cashier name prints only when showCashierName is set; without
        // one it prints whenever it is given.
        if (config->showCashierName) d.cashierName = options.cashierName;
        d.footerLines = {config->receiptFooter, config->returnPolicyNotice};
        d.showBarcode = config->showBarcodeOnReceipt;
    } else {
        d.cashierName = options.cashierName;
    }
    d.reprint = options.reprint;
    return d;
}

// A free coroutine over copies, so that the service object need not outlive the print.
QCoro::Task<> printStoredSale(SalesRepository sales, std::shared_ptr<ReceiptPrinter> printer,
                              ReceiptPrintingService::ConfigLoader loader, QString saleId,
                              ReceiptPrintOptions options) {
    // An unknown sale fails here, before any configuration is loaded or any byte is printed.
    QFuture<Receipt> reading = sales.receiptFor(saleId);
    const Receipt receipt = co_await reading;
    QCoro::Task<std::optional<StoreConfig>> loading =
        ReceiptPrintingService::loadConfig(std::move(loader));
    const std::optional<StoreConfig> config = co_await loading;
    // Without a configuration the encoder uses its default paper width.
    const EscPosReceiptEncoder encoder =
        config ? EscPosReceiptEncoder::forPaperWidth(config->paperWidthMm) : EscPosReceiptEncoder();
    const QByteArray bytes =
        encoder.encode(documentFor(receipt, config, options), options.drawerKick);
    // The drawer kick is already inside these bytes, so receipt and drawer go out in one print
    // call.
    QFuture<void> printing = printer->print(bytes);
    co_await printing;
}

}  // namespace

ReceiptPrintingService::ReceiptPrintingService(const SalesRepository& sales,
                                               std::shared_ptr<ReceiptPrinter> printer,
                                               ConfigLoader configLoader)
    : sales_(sales), printer_(std::move(printer)), configLoader_(std::move(configLoader)) {}

QCoro::Task<> ReceiptPrintingService::printReceipt(QString saleId,
                                                   ReceiptPrintOptions options) const {
    // sales_ is a reference, so passing it by value copies the SalesRepository into the coroutine;
    // the copy still refers to the same AppDatabase.
    return printStoredSale(sales_, printer_, configLoader_, std::move(saleId), std::move(options));
}

// Any failure of the loader, a cancelled future included, means printing with the defaults.
QCoro::Task<std::optional<StoreConfig>> ReceiptPrintingService::loadConfig(ConfigLoader loader) {
    // No loader means defaults, with no warning logged.
    if (!loader) co_return std::nullopt;
    QFuture<std::optional<StoreConfig>> loading;
    try {
        // A loader that throws lands in the catch and is logged as a warning.
        loading = loader();
        // Awaited as void: reading the result of a cancelled future is undefined.
        QFuture<void> settled(loading);
        co_await settled;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "Receipt printed with default settings; the configuration failed:"
                            << displayTextOf(error);
        co_return std::nullopt;
    }
    // A cancelled future, or one that finished with no result, gives nothing, so result() is read
    // only when a result exists.
    if (loading.isCanceled() || loading.resultCount() == 0) co_return std::nullopt;
    co_return loading.result();
}

}  // namespace quillo
