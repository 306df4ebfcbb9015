#include "core/database/stock_queries.h"
#include "core/database/sync_outbox_store.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/hardware/pos_hardware.h"
#include "features/auth/application/staff_repository.h"
#include "features/catalog/application/product_repository.h"
#include "features/checkout/application/checkout_repository.h"
#include "features/register/application/register_shift_repository.h"
#include "features/sales/application/receipt_printing_service.h"
#include "features/sales/application/sales_repository.h"
#include "features/settings/application/store_settings_repository.h"
#include "support/fail_on_error.h"
#include "support/printer_peers.h"
#include "support/test_store.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Local wall times, so the receipt prints the same time in every zone.
const QDate kDay(2026, 3, 14);
const QDateTime kOpening(kDay, QTime(8, 0));
const QDateTime kSaleTime(kDay, QTime(9, 5, 7, 250));

// Only the receipt number (the sale's instant in milliseconds) differs between zones.
QByteArray goldenReceipt() {
    const int hours = kSaleTime.offsetFromUtc() / 3600;
    const QString name = QStringLiteral(QUILLO_TEST_DATA_DIR "/road_of_one_sale_utc%1%2.bin")
                             .arg(hours < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(hours), 2, 10, QLatin1Char('0'));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no golden receipt for this zone: " << name.toStdString();
        return {};
    }
    return file.readAll();
}

std::optional<CatalogProduct> catalogueEntry(const std::vector<CatalogProduct>& catalogue,
                                             const QString& id) {
    for (const CatalogProduct& entry : catalogue)
        if (entry.id == id) return entry;
    return std::nullopt;
}

}  // namespace

// A new store's first cash sale, from setting the store up to the receipt at the printer, the
// drawer kick inside the same job.
TEST(RoadOfOneSaleTest, CashSaleStoredPrintedAndQueuedForTheCloud) {
    TestStore store;
    AppDatabase& db = store.db();
    auto clock = std::make_shared<FakeClock>(kOpening);
    RecordingListener printerPeer;

    // The store is set up with its identity and a network printer that opens the drawer on cash.
    StoreSettingsRepository settings(db, Broadcaster<StoreConfig>(), store.folder(), clock);
    StoreConfig config = await(settings.loadConfig());
    config.storeName = QStringLiteral("Iya Basira Provisions");
    config.address = QStringLiteral("7 Balogun Street, Lagos Island");
    config.phone = QStringLiteral("0803 555 0101");
    config.tin = QStringLiteral(" 12345678-0001 ");
    config.terminalId = QStringLiteral(" reg-07 ");
    config.printer = PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"),
                                     printerPeer.port(), /*openDrawerOnCash=*/true,
                                     /*drawerPin=*/0);
    await(settings.saveConfig(config));
    const StoreConfig saved = await(settings.loadConfig());
    PosHardware hardware(PrinterSettings(), clock);
    hardware.apply(saved.printer);
    ASSERT_TRUE(hardware.isConfigured());

    // The default cashier signs in and opens the till with a float of 20,000 naira.
    StaffRepository staff(db, std::make_unique<UuidV7Generator>(), clock);
    await(staff.ensureDefaultStaff());
    const std::optional<StaffUser> cashier = await(staff.authenticate(QStringLiteral("7381")));
    ASSERT_TRUE(cashier.has_value());
    RegisterShiftRepository shifts(db, std::make_unique<UuidV7Generator>(), clock);
    const RegisterShift shift = await(shifts.openShift(cashier->id, cashier->fullName, 2'000'000));

    // Two products are received with their opening stock.
    ProductRepository products(db, std::make_unique<UuidV7Generator>(), clock);
    CreateProductCommand milkCommand;
    milkCommand.name = QStringLiteral("Peak Milk Tin 400g");
    milkCommand.barcode = QStringLiteral("6151234500019");
    milkCommand.costPriceKobo = 150'000;
    milkCommand.sellingPriceKobo = 185'050;
    milkCommand.openingStock = 24;
    const QString milk = await(products.createProduct(milkCommand));
    CreateProductCommand zoboCommand;
    zoboCommand.name = QStringLiteral("Zobo Drink – 50cl");
    zoboCommand.costPriceKobo = 20'000;
    zoboCommand.sellingPriceKobo = 35'000;
    zoboCommand.openingStock = 40;
    zoboCommand.isTaxable = false;
    const QString zobo = await(products.createProduct(zoboCommand));

    // The cart is built from the live catalogue, as the selling screen does.
    QObject screen;
    std::optional<std::vector<CatalogProduct>> catalogue;
    const Subscription listening = products.watchCatalogue().listen(
        &screen, [&catalogue](const CatalogueRows& entries) { catalogue = entries.toVector(); },
        failOnError());
    pumpUntil([&catalogue] { return catalogue.has_value(); });
    const auto milkEntry = catalogueEntry(*catalogue, milk);
    const auto zoboEntry = catalogueEntry(*catalogue, zobo);
    ASSERT_TRUE(milkEntry && zoboEntry);

    clock->set(kSaleTime);
    CheckoutRepository checkout(db, std::make_unique<UuidV7Generator>(), clock);
    CheckoutCommand command;
    command.lines = {{*milkEntry, 3}, {*zoboEntry, 2}};
    command.paymentMethod = PaymentMethod::cash;
    command.shiftId = shift.id;
    command.taxInclusive = saved.taxInclusiveByDefault;
    command.vatBasisPoints = saved.effectiveVatBasisPoints();
    command.salesTaxBasisPoints = saved.effectiveSalesTaxBasisPoints();
    command.cashierName = cashier->fullName;
    const CompletedSale sale = await(checkout.completeSale(command));

    // What the checkout does after the sale: the receipt through the one print queue, with the
    // drawer kick in the same job because the tender is cash.
    ASSERT_TRUE(hardware.shouldOpenDrawerFor(QStringLiteral("cash")));
    SalesRepository sales(db);
    ReceiptPrintingService printing(sales, hardware.printer(), [&settings] {
        return settings.loadConfig().then(
            [](const StoreConfig& loaded) { return std::optional<StoreConfig>(loaded); });
    });
    await(printing.printReceipt(
        sale.saleId, {.cashierName = cashier->fullName, .drawerKick = hardware.drawerKick()}));

    const QList<QByteArray> jobs = printerPeer.awaitJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0], goldenReceipt());

    EXPECT_EQ(await(StockQueries(db).stockOnHand(milk)), 21);
    EXPECT_EQ(await(StockQueries(db).stockOnHand(zobo)), 38);

    const RegisterShift after =
        store.sync([id = shift.id](Conn& c) { return c.getById<RegisterShift>(id); });
    EXPECT_EQ(after.totalCashSalesKobo, shift.totalCashSalesKobo + 625'150);
    EXPECT_EQ(await(shifts.computeExpectedCash(shift.id)), 2'000'000 + 625'150);

    std::vector<SyncOutboxData> waiting;
    for (const SyncOutboxData& row : await(SyncOutboxStore(db).pending()))
        if (row.eventType == "sale.created") waiting.push_back(row);
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].aggregateId, sale.saleId);
    EXPECT_FALSE(waiting[0].acknowledgedAt.has_value());

    expectNoDanglingReferences(db);
}
