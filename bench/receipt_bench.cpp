/*
 * Measures, on a real database in a temporary folder, the time from completing a five-line cash
 * sale to the last receipt byte reaching a loopback TCP listener that stands in as a network
 * printer. seed stores a catalogue and an open shift once, and fiveLineCashSale builds a command
 * against that shift. LoopbackPrinter counts jobs and bytes and stamps each disconnect with the
 * same QElapsedTimer the benchmark reads. Each iteration stores a sale, prints its receipt through
 * a newly built ReceiptPrintingService, pumps events until a new job arrives, and reports that
 * span as manual time.
 */
#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/hardware/pos_hardware.h"
#include "features/checkout/application/checkout_repository.h"
#include "features/sales/application/receipt_printing_service.h"
#include "features/sales/application/sales_repository.h"
#include "features/settings/domain/store_config.h"
#include "stocked_catalogue.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <stdexcept>

namespace {

using namespace quillo;
using quillo::bench::insertStockedProducts;
using quillo::bench::productId;

constexpr int kProducts = 2'000;
constexpr int kSaleLines = 5;

// A stocked catalogue and an open shift.
void seed(AppDatabase& db) {
    test::await(db.transaction([](Conn& c) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        insertStockedProducts(c, kProducts, at);
        c.insert(RegisterShiftsCompanion::insert({.id = QStringLiteral("shift-open"),
                                                  .cashierId = QStringLiteral("staff-1"),
                                                  .cashierName = QStringLiteral("Ada Obi"),
                                                  .openedAt = at}));
    }));
}

CheckoutCommand fiveLineCashSale(const StoreConfig& config) {
    CheckoutCommand command;
    for (int i = 0; i < kSaleLines; ++i) {
        CatalogProduct product;
        product.id = productId(i * 397);
        product.name = QStringLiteral("Product %1").arg(i * 397);
        product.barcode = QString::number(6'150'000'000'000 + i * 397);
        product.costPriceKobo = 700 + (i * 397) % 500;
        product.sellingPriceKobo = 1'000 + (i * 397) % 500;
        product.isTaxable = (i * 397) % 4 != 0;
        command.lines.push_back({product, 1 + i});
    }
    command.paymentMethod = PaymentMethod::cash;
    command.shiftId = QStringLiteral("shift-open");
    command.taxInclusive = config.taxInclusiveByDefault;
    command.vatBasisPoints = config.effectiveVatBasisPoints();
    command.salesTaxBasisPoints = config.effectiveSalesTaxBasisPoints();
    command.cashierName = QStringLiteral("Ada Obi");
    return command;
}

// A network printer on 127.0.0.1 that notes when each job's last byte has arrived: the sender
// closes the connection after its last byte.
class LoopbackPrinter {
public:
    // Throws if listening fails. The port is whatever the OS assigns, and port() hands it to the
    // printer settings. clock is captured by reference, so the timer must outlive this object, as
    // it does in the benchmark.
    explicit LoopbackPrinter(const QElapsedTimer& clock) {
        if (!server_.listen(QHostAddress::LocalHost)) throw std::runtime_error("listen failed");
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, &clock] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { bytes_ += socket->readAll().size(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, &clock] {
                    // Data still buffered at disconnect is counted before the job is closed off.
                    // Because the sender closes after its last byte, this timestamp is the
                    // receipt's arrival time.
                    bytes_ += socket->readAll().size();
                    lastByteNs_ = clock.nsecsElapsed();
                    ++jobs_;
                    // deleteLater is used because the socket is still emitting the signal being
                    // handled.
                    socket->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int jobs() const { return jobs_; }
    qint64 bytes() const { return bytes_; }
    qint64 lastByteNs() const { return lastByteNs_; }

private:
    QTcpServer server_;
    int jobs_ = 0;
    qint64 bytes_ = 0;
    qint64 lastByteNs_ = 0;
};

// From the call of completeSale to the last byte of its receipt, drawer kick included, at a
// printer on the loopback interface. `sale_ms` is the share of storing the sale.
void BM_SaleToLastReceiptByte(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    seed(*db);
    QElapsedTimer clock;
    clock.start();
    LoopbackPrinter printer(clock);

    StoreConfig config;
    config.printer = PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"),
                                     printer.port(), true, 0);
    PosHardware hardware(config.printer);
    CheckoutRepository checkout(*db, std::make_unique<UuidV7Generator>());
    SalesRepository sales(*db);
    const CheckoutCommand command = fiveLineCashSale(config);
    // The drawer-kick bytes are worked out once. They stay empty if the hardware would not open
    // the drawer for cash.
    const QByteArray kick =
        hardware.shouldOpenDrawerFor(QStringLiteral("cash")) ? hardware.drawerKick() : QByteArray();

    double saleSeconds = 0;
    for (auto _ : state) {
        const int jobsBefore = printer.jobs();
        const qint64 start = clock.nsecsElapsed();
        const CompletedSale sale = test::await(checkout.completeSale(command));
        // The split point between storing the sale and printing, used for the sale_ms share.
        const qint64 stored = clock.nsecsElapsed();
        // Made for each use over the one queue, with the checkout's current configuration.
        ReceiptPrintingService printing(sales, hardware.printer(), [config] {
            return QtFuture::makeReadyFuture(std::optional<StoreConfig>(config));
        });
        test::await(printing.printReceipt(
            sale.saleId, {.cashierName = QStringLiteral("Ada Obi"), .drawerKick = kick}));
        // Waiting for the job count to pass jobsBefore ensures lastByteNs belongs to this
        // iteration's receipt and not an earlier one.
        test::pumpUntil([&] { return printer.jobs() > jobsBefore; });
        // The iteration time runs from the completeSale call to the last byte. For example, a
        // start at 1.000 s and a last byte at 1.045 s reports 45 ms.
        const double seconds = static_cast<double>(printer.lastByteNs() - start) / 1e9;
        saleSeconds += static_cast<double>(stored - start) / 1e9;
        state.SetIterationTime(seconds);
    }
    // Both counters are per-iteration averages: the stored time summed over runs, and all received
    // bytes, each divided by the iteration count.
    const auto n = static_cast<double>(state.iterations());
    state.counters["sale_ms"] = saleSeconds / n * 1e3;
    state.counters["receipt_bytes"] = static_cast<double>(printer.bytes()) / n;
}
BENCHMARK(BM_SaleToLastReceiptByte)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
