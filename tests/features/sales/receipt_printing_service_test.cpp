/*
 * Tests the receipt printing service, which loads a sale from the sales repository, asks an
 * optional loader for the store configuration, builds a receipt document from both plus the
 * caller's options, encodes it and sends the bytes to a receipt printer. Expected output is
 * produced by encoding a hand-built document with the same encoder, so each test pins which values
 * reach the document rather than the byte layout. A fake printer records or holds jobs, letting
 * tests see exactly one job per print and fail or complete held jobs. Repository and printer
 * errors must reach the caller, while loader problems fall back to defaults.
 */
#include "features/sales/application/receipt_printing_service.h"

#include "core/domain/errors.h"
#include "core/hardware/esc_pos_receipt_encoder.h"
#include "core/hardware/unavailable_receipt_printer.h"
#include "support/fake_receipt_printer.h"
#include "support/test_store.h"

#include <QFuture>
#include <QPromise>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

const QDateTime kCompletedAt(QDate(2026, 3, 14), QTime(9, 5, 7));
// Drawer kick bytes handed to the service in the options; the tests only check that they appear
// unchanged in the output.
const QByteArray kKick("\x1b\x70\x00\x19\xfa", 5);

// A cash sale without tender rows, and a split sale with everything a receipt can show.
void insertSales(Conn& c) {
    // plain has no payment rows, so its receipt falls back to the sale's single payment method.
    c.insert(SalesCompanion::insert({.id = "plain",
                                     .receiptNumber = "R-1773479107000",
                                     .subtotalKobo = 150000,
                                     .vatKobo = 11250,
                                     .totalKobo = 161250,
                                     .paymentMethod = "cash",
                                     .completedAt = kCompletedAt}));
    c.insert(SaleLinesCompanion::insert({.id = "plain-1",
                                         .saleId = "plain",
                                         .productId = "p-rice",
                                         .productName = "Rice 5kg",
                                         .quantity = 1,
                                         .unitPriceKobo = 150000,
                                         .lineTotalKobo = 150000,
                                         .vatKobo = 11250}));

    // Totals agree: the 400000 subtotal less the 40000 discount plus 20000 sales tax is 380000,
    // and the two tenders of 300000 and 80000 cover it.
    SalesCompanion rich = SalesCompanion::insert({.id = "rich",
                                                  .receiptNumber = "R-1773479108000",
                                                  .subtotalKobo = 400000,
                                                  .vatKobo = 0,
                                                  .totalKobo = 380000,
                                                  .paymentMethod = "split",
                                                  .completedAt = kCompletedAt});
    rich.customerName = std::optional<QString>(QStringLiteral("Chinedu Eze"));
    rich.discountKobo = qint64{40000};
    rich.loyaltyPointsEarned = qint64{12};
    rich.loyaltyPointsRedeemed = qint64{100};
    rich.promoNotes = std::optional<QString>(QStringLiteral("Weekend 10% off"));
    rich.salesTaxKobo = qint64{20000};
    c.insert(rich);
    for (const auto& [id, name, quantity, total] :
         {std::tuple{"rich-1", "Zobo 50cl", 3, 90000},
          std::tuple{"rich-2", "Agege bread", 2, 310000}}) {
        // Unit price is derived from the line total: 90000 / 3 = 30000 and 310000 / 2 = 155000.
        c.insert(SaleLinesCompanion::insert({.id = id,
                                             .saleId = "rich",
                                             .productId = "p",
                                             .productName = name,
                                             .quantity = quantity,
                                             .unitPriceKobo = total / quantity,
                                             .lineTotalKobo = total,
                                             .vatKobo = 0}));
    }
    c.insert(SalePaymentsCompanion::insert(
        {.id = "pay-1", .saleId = "rich", .paymentMethod = "card", .amountKobo = 300000}));
    c.insert(SalePaymentsCompanion::insert(
        {.id = "pay-2", .saleId = "rich", .paymentMethod = "cash", .amountKobo = 80000}));
}

// What the plain sale prints with no configuration: every default of the receipt.
ReceiptPrintDocument plainDocument() {
    // Only sale values and the default sales tax label; store name, header, footer, cashier and
    // barcode stay unset.
    ReceiptPrintDocument d;
    d.receiptNumber = "R-1773479107000";
    d.completedAt = kCompletedAt;
    d.lines = {{1, "Rice 5kg", 150000}};
    d.subtotalKobo = 150000;
    d.vatKobo = 11250;
    d.salesTaxLabel = "Sales Tax";
    d.totalKobo = 161250;
    d.paymentMethod = "cash";
    return d;
}

StoreConfig storeConfig() {
    StoreConfig config;
    config.storeName = "Mama Put Superstore";
    config.address = "12 Allen Avenue, Ikeja";
    config.phone = "0803 555 0101";
    // The padding is trimmed in the printed line: richDocument expects TIN: 12345678-0001.
    config.tin = " 12345678-0001 ";
    config.terminalId = "T-02";
    config.receiptHeader = "*** CASH RECEIPT ***";
    config.receiptFooter = "Thank you for shopping.";
    config.returnPolicyNotice = "Exchange within 7 days.";
    config.salesTaxLabel = "Lagos Consumption Tax";
    config.showBarcodeOnReceipt = true;
    config.showCashierName = true;
    config.paperWidthMm = 80;
    return config;
}

// What the rich sale prints with storeConfig().
ReceiptPrintDocument richDocument() {
    ReceiptPrintDocument d;
    d.receiptNumber = "R-1773479108000";
    d.completedAt = kCompletedAt;
    d.lines = {{3, "Zobo 50cl", 90000}, {2, "Agege bread", 310000}};
    d.subtotalKobo = 400000;
    d.vatKobo = 0;
    d.salesTaxKobo = 20000;
    d.salesTaxLabel = "Lagos Consumption Tax";
    d.totalKobo = 380000;
    d.paymentMethod = "split";
    d.customerName = "Chinedu Eze";
    d.payments = {{"card", 300000}, {"cash", 80000}};
    d.discountKobo = 40000;
    d.loyaltyPointsEarned = 12;
    d.loyaltyPointsRedeemed = 100;
    d.promoNotes = "Weekend 10% off";
    d.storeName = "Mama Put Superstore";
    // Header order is address, phone, TIN, terminal as Till, then the receipt header text; the
    // footer is the footer text then the return policy notice.
    d.headerLines = {"12 Allen Avenue, Ikeja", "0803 555 0101", "TIN: 12345678-0001", "Till: T-02",
                     "*** CASH RECEIPT ***"};
    d.cashierName = "Adaeze Okafor";
    d.footerLines = {"Thank you for shopping.", "Exchange within 7 days."};
    d.showBarcode = true;
    return d;
}

// A loader whose future has already finished with the given configuration, or with none.
ReceiptPrintingService::ConfigLoader yielding(std::optional<StoreConfig> config) {
    return [config] { return QtFuture::makeReadyFuture(config); };
}

class ReceiptPrintingServiceTest : public ::testing::Test {
protected:
    // Both sales are in the store before every test.
    ReceiptPrintingServiceTest() { store.sync(insertSales); }

    // Prints one sale and returns the one job the printer received.
    QByteArray print(ReceiptPrintingService::ConfigLoader loader, const QString& saleId,
                     ReceiptPrintOptions options = {}) {
        // A fresh service per call over the shared printer; value(0) yields an empty array when no
        // job arrived, so the comparison fails instead of crashing.
        ReceiptPrintingService service(sales, printer, std::move(loader));
        await(service.printReceipt(saleId, std::move(options)));
        EXPECT_EQ(printer->received().size(), 1);
        return printer->received().value(0);
    }

    TestStore store;
    SalesRepository sales{store.db()};
    std::shared_ptr<FakeReceiptPrinter> printer = std::make_shared<FakeReceiptPrinter>();
};

TEST_F(ReceiptPrintingServiceTest, WithoutUsableConfigurationPrintsTheDefaults) {
    // Five ways the configuration can be missing: no loader at all, an empty result, a failed
    // future, a loader that throws before returning a future, and a cancelled future. Each must
    // print the same defaults rather than fail.
    const std::vector<std::pair<const char*, ReceiptPrintingService::ConfigLoader>> loaders = {
        {"no loader", {}},
        {"loader yields nothing", yielding(std::nullopt)},
        {"loader fails",
         [] {
             return QtFuture::makeExceptionalFuture<std::optional<StoreConfig>>(
                 std::make_exception_ptr(StateError("disk gone")));
         }},
        {"loader throws",
         []() -> QFuture<std::optional<StoreConfig>> {
             throw DatabaseError(10, "disk I/O error");
         }},
        {"loader cancelled",
         [] {
             QPromise<std::optional<StoreConfig>> abandoned;
             return abandoned.future();  // the promise's end cancels it
         }},
    };
    ReceiptPrintDocument expected = plainDocument();
    expected.cashierName = "Adaeze Okafor";  // shown whenever there is no configuration
    // Encoded at 42 columns, the width used when no configuration is loaded.
    const QByteArray bytes = EscPosReceiptEncoder(42).encode(expected);
    for (const auto& [name, loader] : loaders) {
        SCOPED_TRACE(name);
        // A fresh printer per case, so print() sees only this case's job.
        printer = std::make_shared<FakeReceiptPrinter>();
        EXPECT_EQ(print(loader, "plain", {.cashierName = "Adaeze Okafor"}), bytes);
    }
    // No store name, header or footer: the encoder's own brand and closing lines; no tender
    // rows: the single payment method.
    for (const char* text :
         {"QUILLO\n", "Cashier: Adaeze Okafor\n", "Payment: cash\n", "Thank you\n"})
        EXPECT_TRUE(bytes.contains(text)) << text;
}

TEST_F(ReceiptPrintingServiceTest, FillsEveryValueFromTheSaleAndTheConfiguration) {
    const QByteArray bytes = print(yielding(storeConfig()), "rich",
                                   {.cashierName = "Adaeze Okafor", .drawerKick = kKick});
    EXPECT_EQ(bytes, EscPosReceiptEncoder(42).encode(richDocument(), kKick));
    // The kick follows the first two bytes of the output, before any receipt text.
    EXPECT_EQ(bytes.mid(2, 5), kKick);
}

TEST_F(ReceiptPrintingServiceTest, ConfigurationAndOptionsShapeTheReceipt) {
    struct Case {
        const char* name;
        void (*configure)(StoreConfig&);
        ReceiptPrintOptions options;
        void (*expect)(ReceiptPrintDocument&);
        int columns;
    };
    // Each case changes one thing from the rich receipt. 58 mm paper narrows the encoder to 32
    // columns. A hidden cashier drops the name even though the options give it. A reprint without
    // a cashier name sets the reprint flag and leaves the cashier out. Blank texts are passed on
    // exactly as given, and the barcode is off.
    const Case cases[] = {
        {"58 mm paper",
         [](StoreConfig& c) { c.paperWidthMm = 58; },
         {.cashierName = "Adaeze Okafor"},
         [](ReceiptPrintDocument&) {},
         32},
        {"cashier hidden",
         [](StoreConfig& c) { c.showCashierName = false; },
         {.cashierName = "Adaeze Okafor"},
         [](ReceiptPrintDocument& d) { d.cashierName.reset(); },
         42},
        {"reprint without cashier",
         [](StoreConfig&) {},
         {.reprint = true},
         [](ReceiptPrintDocument& d) {
             d.cashierName.reset();
             d.reprint = true;
         },
         42},
        {"blank texts passed on, no barcode",
         [](StoreConfig& c) {
             c.salesTaxLabel = "";
             c.receiptFooter = " ";
             c.returnPolicyNotice = "";
             c.showBarcodeOnReceipt = false;
         },
         {.cashierName = "Adaeze Okafor"},
         [](ReceiptPrintDocument& d) {
             d.salesTaxLabel = "";
             d.footerLines = {" ", ""};
             d.showBarcode = false;
         },
         42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer = std::make_shared<FakeReceiptPrinter>();
        StoreConfig config = storeConfig();
        c.configure(config);
        ReceiptPrintDocument expected = richDocument();
        c.expect(expected);
        const QByteArray bytes = print(yielding(config), "rich", c.options);
        EXPECT_EQ(bytes, EscPosReceiptEncoder(c.columns).encode(expected));
        // No drawer kick given: the initialise command is followed by the centring command.
        EXPECT_TRUE(bytes.startsWith("\x1b@\x1b\x61\x01"));
    }
}

TEST_F(ReceiptPrintingServiceTest, FailuresReachTheCallerUnchanged) {
    bool loaderCalled = false;
    // The loader only records that it ran.
    ReceiptPrintingService unknownSale(sales, printer, [&loaderCalled] {
        loaderCalled = true;
        return QtFuture::makeReadyFuture(std::optional<StoreConfig>());
    });
    try {
        await(unknownSale.printReceipt("missing"));
        ADD_FAILURE() << "an unknown sale printed";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), "No element");
    }
    // The sale lookup failed first, so the configuration was never requested and nothing was
    // printed.
    EXPECT_FALSE(loaderCalled);
    EXPECT_TRUE(printer->received().isEmpty());

    // Held jobs wait until the test fails or completes them, so the failure can be injected while
    // the print is in flight.
    printer->holdJobs();
    // Built without a loader, so it prints the defaults.
    ReceiptPrintingService refused(sales, printer);
    QCoro::Task<> job = refused.printReceipt("plain");
    pumpUntil([&] { return printer->pendingJobs() == 1; });
    // The printer's message must come back in the exception word for word.
    printer->failOldest("Printer at 10.0.0.7:9100 is offline.");
    try {
        await(std::move(job));
        ADD_FAILURE() << "the printer's failure was lost";
    } catch (const PrinterException& error) {
        EXPECT_EQ(error.message(), "Printer at 10.0.0.7:9100 is offline.");
    }

    // The unavailable printer refuses the job with its own exception type and message.
    ReceiptPrintingService unconfigured(sales, UnavailableReceiptPrinter::instance());
    try {
        await(unconfigured.printReceipt("plain"));
        ADD_FAILURE() << "printed without a printer";
    } catch (const PrinterUnavailableException& error) {
        EXPECT_EQ(error.message(), "No receipt printer is configured for this terminal.");
    }
}

TEST_F(ReceiptPrintingServiceTest, CompletesWhenThePrinterTookTheJobEvenAfterTheServiceWentAway) {
    printer->holdJobs();
    std::optional<QCoro::Task<>> job;
    {
        // The service is destroyed at the end of this block while its job is still held by the
        // printer.
        ReceiptPrintingService service(sales, printer, yielding(storeConfig()));
        job = service.printReceipt("rich");
    }
    pumpUntil([&] { return printer->pendingJobs() == 1; });
    bool done = false;
    auto finish = [](QCoro::Task<> task, bool* flag) -> QCoro::Task<> {
        co_await std::move(task);
        *flag = true;
    };
    QCoro::Task<> watcher = finish(std::move(*job), &done);
    // One event pass while the job is held; the task must still be waiting.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    // Releasing the job lets the task, which outlived its service, finish normally.
    printer->completeOldest();
    await(std::move(watcher));
    EXPECT_TRUE(done);
}

}  // namespace
