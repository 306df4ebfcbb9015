#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "features/checkout/application/checkout_repository.h"
#include "stocked_catalogue.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QElapsedTimer>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace quillo;
using quillo::bench::insertStockedProducts;
using quillo::bench::productId;

constexpr int kProducts = 10'000;
constexpr int kEarlierSales = 100'000;
constexpr int kMovements = 500'000;
constexpr int kSaleLines = 5;
// What one 5-line cash sale inserts: the sale, its payment, 5 lines, 5 movements, 1 outbox row.
constexpr int kRowsPerSale = 1 + 1 + kSaleLines + kSaleLines + 1;

// A store a few years into trading: a full catalogue, its sales history and stock ledger, an
// open shift, and lots on the products the benchmark sells.
void seed(AppDatabase& db) {
    test::await(db.transaction([](Conn& c) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        insertStockedProducts(c, kProducts, at);
        for (int i = 0; i < kEarlierSales; ++i) {
            const QString saleId = QStringLiteral("sale-%1").arg(i);
            const QDateTime when = at.addSecs(60 * i);
            c.insert(SalesCompanion::insert(
                {.id = saleId,
                 .receiptNumber = QStringLiteral("R-%1").arg(when.toMSecsSinceEpoch()),
                 .subtotalKobo = 1'000,
                 .vatKobo = 75,
                 .totalKobo = 1'075,
                 .paymentMethod = QStringLiteral("cash"),
                 .completedAt = when}));
            c.insert(SalePaymentsCompanion::insert({.id = saleId + QStringLiteral("-pay"),
                                                    .saleId = saleId,
                                                    .paymentMethod = QStringLiteral("cash"),
                                                    .amountKobo = 1'075}));
            c.insert(SyncOutboxCompanion::insert({.id = saleId + QStringLiteral("-event"),
                                                  .eventType = QStringLiteral("sale.created"),
                                                  .aggregateId = saleId,
                                                  .payloadJson = QStringLiteral("{}"),
                                                  .createdAt = when}));
        }
        for (int i = kProducts; i < kMovements; ++i) {
            const int sale = i % kEarlierSales;
            const QString saleId = QStringLiteral("sale-%1").arg(sale);
            const QString product = productId(i % kProducts);
            c.insert(SaleLinesCompanion::insert({.id = QStringLiteral("line-%1").arg(i),
                                                 .saleId = saleId,
                                                 .productId = product,
                                                 .productName = product,
                                                 .quantity = 1,
                                                 .unitPriceKobo = 1'075,
                                                 .lineTotalKobo = 1'075,
                                                 .vatKobo = 75}));
            c.insert(StockMovementsCompanion::insert({.id = QStringLiteral("move-%1").arg(i),
                                                      .productId = product,
                                                      .movementType = QStringLiteral("OUT"),
                                                      .quantityDelta = -1,
                                                      .referenceType = "SALE",
                                                      .referenceId = saleId,
                                                      .occurredAt = at.addSecs(60 * sale)}));
        }
        for (int i = 0; i < kSaleLines; ++i) {
            for (int lot = 0; lot < 2; ++lot) {
                c.insert(ProductBatchesCompanion::insert(
                    {.id = QStringLiteral("lot-%1-%2").arg(i).arg(lot),
                     .productId = productId(i * 1'999),
                     .batchNumber = QStringLiteral("B%1").arg(lot),
                     .quantityReceived = 1'000'000,
                     .quantityRemaining = 1'000'000,
                     .costPriceKobo = 700,
                     .expiryDate = at.addDays(365 + lot * 30),
                     .receivedAt = at,
                     .createdAt = at}));
            }
        }
        c.insert(RegisterShiftsCompanion::insert({.id = QStringLiteral("shift-open"),
                                                  .cashierId = QStringLiteral("staff-1"),
                                                  .cashierName = QStringLiteral("Ada Obi"),
                                                  .openedAt = at}));
    }));
}

CheckoutCommand fiveLineCashSale() {
    CheckoutCommand command;
    for (int i = 0; i < kSaleLines; ++i) {
        CatalogProduct product;
        product.id = productId(i * 1'999);
        product.name = QStringLiteral("Product %1").arg(i * 1'999);
        product.barcode = QString::number(6'150'000'000'000 + i * 1'999);
        product.costPriceKobo = 700;
        product.sellingPriceKobo = 1'075;
        product.isTaxable = i % 2 == 0;
        command.lines.push_back({product, 1 + i});
    }
    command.paymentMethod = PaymentMethod::cash;
    command.shiftId = QStringLiteral("shift-open");
    command.taxInclusive = true;
    command.vatBasisPoints = 750;
    command.cashierName = QStringLiteral("Ada Obi");
    return command;
}

// The same number of rows into the same tables of the same file, in one transaction on a
// connection of its own: SQLite's own cost of a commit, without any of the sale's reads.
class BareTransaction {
public:
    explicit BareTransaction(const QString& file) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open the benchmark store");
        sale_ = prepare(
            "INSERT INTO sales (id, receipt_number, subtotal_kobo, vat_kobo, total_kobo, "
            "payment_method, completed_at) VALUES (?1, ?1, 1000, 75, 1075, 'cash', 0)");
        payment_ = prepare(
            "INSERT INTO sale_payments (id, sale_id, payment_method, amount_kobo) "
            "VALUES (?1 || '-pay', ?1, 'cash', 1075)");
        line_ = prepare(
            "INSERT INTO sale_lines (id, sale_id, product_id, product_name, quantity, "
            "unit_price_kobo, line_total_kobo, vat_kobo) VALUES (?1 || '-line-' || ?2, ?1, "
            "'p00000', 'Product 0', 1, 1075, 1075, 75)");
        movement_ = prepare(
            "INSERT INTO stock_movements (id, product_id, movement_type, quantity_delta, "
            "reference_type, reference_id, occurred_at) VALUES (?1 || '-move-' || ?2, 'p00000', "
            "'OUT', 0, 'SALE', ?1, 0)");
        event_ = prepare(
            "INSERT INTO sync_outbox (id, event_type, aggregate_id, payload_json, created_at) "
            "VALUES (?1 || '-event', 'bench', ?1, '{}', 0)");
    }
    ~BareTransaction() {
        for (sqlite3_stmt* s : {sale_, payment_, line_, movement_, event_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    void run() {
        const QByteArray id = QStringLiteral("bare-%1").arg(++count_).toUtf8();
        exec("BEGIN");
        step(sale_, id);
        step(payment_, id);
        for (int i = 0; i < kSaleLines; ++i) {
            step(line_, id, i);
            step(movement_, id, i);
        }
        step(event_, id);
        exec("COMMIT");
    }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return s;
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void step(sqlite3_stmt* s, const QByteArray& id, int n = 0) {
        sqlite3_bind_text(s, 1, id.constData(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        if (sqlite3_bind_parameter_count(s) > 1) sqlite3_bind_int(s, 2, n);
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(s);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* sale_ = nullptr;
    sqlite3_stmt* payment_ = nullptr;
    sqlite3_stmt* line_ = nullptr;
    sqlite3_stmt* movement_ = nullptr;
    sqlite3_stmt* event_ = nullptr;
    int count_ = 0;
};

// Each iteration stores one sale and then runs the bare transaction, so both meet the same file
// size and cache. The reported time is the sale's; `bare_us` and `ratio` compare the two.
void BM_CompleteFiveLineCashSale(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    seed(*db);
    BareTransaction bare(folder.file(QStringLiteral("quillo.sqlite")));
    CheckoutRepository repo(*db, std::make_unique<UuidV7Generator>());
    const CheckoutCommand command = fiveLineCashSale();

    double saleSeconds = 0;
    double bareSeconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(test::await(repo.completeSale(command)));
        const double sale = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.start();
        bare.run();
        bareSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        saleSeconds += sale;
        state.SetIterationTime(sale);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = kRowsPerSale;
    state.counters["sale_us"] = saleSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["ratio"] = saleSeconds / bareSeconds;
}
BENCHMARK(BM_CompleteFiveLineCashSale)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
