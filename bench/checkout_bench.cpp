#include "core/database/app_database.h"
#include "core/database/stock_queries.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "features/checkout/application/checkout_repository.h"
#include "support/await.h"
#include "support/temp_folder.h"
#include "trade_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace quillo;
using quillo::bench::kTradeSizes;
using quillo::bench::tradeProductId;
using quillo::bench::TradeSize;

constexpr int kSaleLines = 5;
// What one 5-line cash sale inserts: the sale, its payment, 5 lines, 5 movements, 1 outbox row.
constexpr int kRowsPerSale = 1 + 1 + kSaleLines + kSaleLines + 1;

QString soldProduct(int line) {
    return QString::fromStdString(tradeProductId(line * 1'999));
}

// A store a few years into trading (trade_store.h): a full catalogue, its sales history and
// stock ledger, an open shift, and lots on the products the benchmark sells.
void seed(AppDatabase& db, TradeSize size) {
    test::await(db.transaction([size](Conn& c) {
        bench::TradeWriter(c).write(size, true);
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        for (int i = 0; i < kSaleLines; ++i) {
            for (int lot = 0; lot < 2; ++lot) {
                c.insert(ProductBatchesCompanion::insert(
                    {.id = QStringLiteral("lot-%1-%2").arg(i).arg(lot),
                     .productId = soldProduct(i),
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
    }),
                600'000);
}

CheckoutCommand fiveLineCashSale() {
    CheckoutCommand command;
    for (int i = 0; i < kSaleLines; ++i) {
        CatalogProduct product;
        product.id = soldProduct(i);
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
            "'p0', 'Product 0', 1, 1075, 1075, 75)");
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
        // Numbered across instances: a store outlives each run of a benchmark.
        static int count = 0;
        const QByteArray id = QStringLiteral("bare-%1").arg(++count).toUtf8();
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
};

struct SaleStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
};

// One store per size, seeded at first use and kept for the whole run.
SaleStore& saleStore(int sizeIndex) {
    static std::array<std::unique_ptr<SaleStore>, std::size(kTradeSizes)> stores;
    auto& store = stores[static_cast<std::size_t>(sizeIndex)];
    if (!store) {
        store = std::make_unique<SaleStore>();
        seed(*store->db, kTradeSizes[sizeIndex]);
    }
    return *store;
}

void label(benchmark::State& state) {
    const TradeSize size = kTradeSizes[state.range(0)];
    state.SetLabel(std::to_string(size.products) + " products, " + std::to_string(size.movements) +
                   " movements");
}

// Each iteration stores one sale and then runs the bare transaction, so both meet the same file
// size and cache. The reported time is the sale's; `bare_us` and `ratio` compare the two
// (target: at most 3).
void BM_CompleteFiveLineCashSale(benchmark::State& state) {
    SaleStore& store = saleStore(static_cast<int>(state.range(0)));
    BareTransaction bare(store.folder.file(QStringLiteral("quillo.sqlite")));
    CheckoutRepository repo(*store.db, std::make_unique<UuidV7Generator>());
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
    label(state);
}
BENCHMARK(BM_CompleteFiveLineCashSale)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

// The selling screen's live catalogue, listened to as the selling session does; `emissions`
// counts what reached the listener. Returns once the first catalogue has arrived.
Subscription listenToCatalogue(AppDatabase& db, QObject& context, int& emissions) {
    Subscription listening = StockQueries(db).watchCatalogue().listen(
        &context, [&emissions](const CatalogueRows&) { ++emissions; },
        // A failing catalogue ends the run: its figures would mean nothing.
        [](std::exception_ptr error) { std::rethrow_exception(error); });
    test::pumpUntil([&] { return emissions == 1; }, 600'000);
    return listening;
}

// A live query over stock_movements that only notes, on the worker, when it was woken: listened
// to before the catalogue, it runs first after each commit, so its stamp is the write's end.
struct CommitStamp {
    std::atomic<std::int64_t> ns{0};
    Subscription listening;
};

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void stampCommits(AppDatabase& db, QObject& context, CommitStamp& stamp) {
    int runs = 0;
    stamp.listening = db.watch<int>(reads<StockMovement>(),
                                    [&stamp](Conn&) {
                                        stamp.ns = nowNs();
                                        return 0;
                                    })
                          .listen(
                              &context, [&runs](int) { ++runs; },
                              [](std::exception_ptr error) { std::rethrow_exception(error); });
    test::pumpUntil([&] { return runs == 1; }, 600'000);
}

// From a committed one-sale write (the commit's end on the worker) to the new catalogue having
// been taken by the listener on its thread, the delivered list freed: every sale wakes the selling
// screen's catalogue. `x_count` is the ratio to a bare count(*) over stock_movements on the same
// store (target: at most 0.5 at the small size, 0.16 at the large one); `sale_to_listener_ms`
// also counts the sale itself.
void BM_CatalogueAfterSale(benchmark::State& state) {
    SaleStore& store = saleStore(static_cast<int>(state.range(0)));
    AppDatabase& db = *store.db;
    std::vector<double> counts;
    QElapsedTimer timer;
    for (int i = 0; i < 15; ++i) {
        timer.start();
        test::await(db.run([](Conn& c) {
            return c.queryInteger(QStringLiteral("SELECT count(*) FROM stock_movements"));
        }));
        counts.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(counts.begin(), counts.end());
    const double countMs = counts[counts.size() / 2];

    CheckoutRepository repo(db, std::make_unique<UuidV7Generator>());
    const CheckoutCommand command = fiveLineCashSale();
    QObject context;
    CommitStamp stamp;
    stampCommits(db, context, stamp);
    int emissions = 0;
    Subscription listening = listenToCatalogue(db, context, emissions);
    double totalMs = 0;
    double saleToListenerMs = 0;
    for (auto _ : state) {
        const int before = emissions;
        const std::int64_t start = nowNs();
        test::await(repo.completeSale(command));
        test::pumpUntil([&] { return emissions > before; }, 600'000);
        const std::int64_t delivered = nowNs();
        totalMs += static_cast<double>(delivered - stamp.ns) / 1e6;
        saleToListenerMs += static_cast<double>(delivered - start) / 1e6;
        state.SetIterationTime(static_cast<double>(delivered - stamp.ns) / 1e9);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["count_ms"] = countMs;
    state.counters["x_count"] = totalMs / n / countMs;
    state.counters["sale_to_listener_ms"] = saleToListenerMs / n;
    label(state);
}
BENCHMARK(BM_CatalogueAfterSale)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

// The next customer: with the selling screen's catalogue listening, a five-line sale completed and
// at once the next one. `ratio` is the second sale's completeSale, from its call to its result,
// over a completeSale on an idle worker of the same store (target: at most 1.5): the second must
// not wait long behind the first one's catalogue refresh. `overlapped_ratio` starts the second
// before the first has answered, so it also waits for the first sale itself.
void BM_NextCustomerSale(benchmark::State& state) {
    SaleStore& store = saleStore(static_cast<int>(state.range(0)));
    AppDatabase& db = *store.db;
    CheckoutRepository repo(db, std::make_unique<UuidV7Generator>());
    const CheckoutCommand command = fiveLineCashSale();
    QObject context;
    int emissions = 0;
    Subscription listening = listenToCatalogue(db, context, emissions);
    QElapsedTimer timer;
    double idleMs = 0;
    double nextMs = 0;
    double overlappedMs = 0;
    for (auto _ : state) {
        // Idle: the listener has had the last catalogue and the worker has nothing queued.
        QCoreApplication::processEvents();
        timer.start();
        test::await(repo.completeSale(command));
        idleMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;

        test::await(repo.completeSale(command));
        timer.start();
        test::await(repo.completeSale(command));
        nextMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;

        QCoro::Task<CompletedSale> first = repo.completeSale(command);
        timer.start();
        test::await(repo.completeSale(command));
        overlappedMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        test::await(std::move(first));
        QCoreApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["idle_ms"] = idleMs / n;
    state.counters["next_ms"] = nextMs / n;
    state.counters["ratio"] = nextMs / idleMs;
    state.counters["overlapped_ratio"] = overlappedMs / idleMs;
    label(state);
}
BENCHMARK(BM_NextCustomerSale)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
