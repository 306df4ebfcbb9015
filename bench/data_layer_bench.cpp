// The data layer's own costs: a bulk insert through change sets against the same inserts with
// bare prepared SQLite statements, and the round trip of one trivial job through the worker.

#include "core/database/app_database.h"
#include "core/domain/id_generator.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace quillo;

namespace {

constexpr int kRows = 100'000;

// What a checkout writes for a sale line: no reason.
struct MovementData {
    QString id;
    QString productId;
    // Always negative: -1, -2 or -3.
    qint64 delta;
    QString referenceId;
    QDateTime occurredAt;
};

// Built once on the first call and shared afterwards, so both insert paths write the same 100,000
// rows. The rows cycle through 500 product ids, with delta -1 - i % 3 and times one second apart.
// For example, i = 4 gives product 4, delta -2 and 08:00:04. All ids are generated here, outside
// any timed part.
const std::vector<MovementData>& movementData() {
    static const std::vector<MovementData> data = [] {
        std::vector<MovementData> rows;
        rows.reserve(kRows);
        QStringList products;
        for (int i = 0; i < 500; ++i) products << newUuidV7();
        const QDateTime start(QDate(2025, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i)
            rows.push_back({newUuidV7(), products[i % products.size()], -1 - i % 3, newUuidV7(),
                            start.addSecs(i)});
        return rows;
    }();
    return data;
}

double millisecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Accepts SQLITE_DONE as well as SQLITE_OK because the same check covers open, exec and step.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// Uses a new empty database on each call, so every sample inserts into a table that starts with no
// rows.
double insertThroughChangeSets() {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    db->run([](Conn&) {}).waitForFinished();  // creation of the schema is not measured
    return millisecondsOf([&] {
        // All rows go in one transaction. waitForFinished blocks until it has been committed, so
        // the measured time includes the commit.
        db->transaction([](Conn& c) {
              for (const MovementData& row : movementData()) {
                  c.insert(StockMovementsCompanion::insert({.id = row.id,
                                                            .productId = row.productId,
                                                            .movementType = QStringLiteral("OUT"),
                                                            .quantityDelta = row.delta,
                                                            .referenceType = QStringLiteral("SALE"),
                                                            .referenceId = row.referenceId,
                                                            .occurredAt = row.occurredAt}));
              }
          }).waitForFinished();
    });
}

// The table is created from the same createTableSql as the app, outside the timed part. NOMUTEX is
// used because only this thread touches the connection.
double insertRaw() {
    test::TempFolder folder;
    sqlite3* db = nullptr;
    check(
        sqlite3_open_v2(folder.file(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
        db);
    check(sqlite3_exec(db, createTableSql(StockMovement::table()).toUtf8().constData(), nullptr,
                       nullptr, nullptr),
          db);
    const double ms = millisecondsOf([&] {
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO \"stock_movements\" (\"id\", \"product_id\", "
                                 "\"movement_type\", \"quantity_delta\", \"reference_type\", "
                                 "\"reference_id\", \"occurred_at\") VALUES (?, ?, ?, ?, ?, ?, ?)",
                                 -1, &stmt, nullptr),
              db);
        for (const MovementData& row : movementData()) {
            // SQLITE_STATIC means SQLite does not copy the text. These arrays have to stay alive
            // until the row has been stepped, which they do because they last until the end of the
            // loop body.
            const QByteArray id = row.id.toUtf8();
            const QByteArray product = row.productId.toUtf8();
            const QByteArray reference = row.referenceId.toUtf8();
            sqlite3_bind_text(stmt, 1, id.constData(), static_cast<int>(id.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, product.constData(), static_cast<int>(product.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, "OUT", 3, SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 4, row.delta);
            sqlite3_bind_text(stmt, 5, "SALE", 4, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 6, reference.constData(), static_cast<int>(reference.size()),
                              SQLITE_STATIC);
            // The time is bound as whole seconds since the epoch.
            sqlite3_bind_int64(stmt, 7, row.occurredAt.toSecsSinceEpoch());
            check(sqlite3_step(stmt), db);
            // Resets the statement so it can run again. The next row's binds replace these ones.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    });
    sqlite3_close_v2(db);
    return ms;
}

// Takes the vector by value so sorting does not reorder the caller's samples. With an even count
// it takes the upper middle value. With 7 samples it takes index 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both ways alternate inside one benchmark so that they meet the same machine state.
void BM_BulkInsert100kMovements(benchmark::State& state) {
    // movementData() is also called inside insertThroughChangeSets' timed lambda. Building the
    // rows here keeps their construction out of the first change-set sample.
    movementData();
    std::vector<double> changeSets;
    std::vector<double> raw;
    for (auto _ : state) {
        changeSets.push_back(insertThroughChangeSets());
        raw.push_back(insertRaw());
    }
    state.counters["change_sets_ms"] = median(changeSets);
    state.counters["raw_ms"] = median(raw);
    // A ratio of the two medians, so one slow sample on either side does not distort it.
    state.counters["ratio"] = median(changeSets) / median(raw);
}
// Seven fixed iterations give seven samples of each path. The reported median is the
// fourth-fastest.
BENCHMARK(BM_BulkInsert100kMovements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Post a job, run it on the worker, deliver the result through the future.
template <bool WithStatement>
void BM_RunRoundTrip(benchmark::State& state) {
    test::TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    // Waits for schema creation before the loop, so the first sample does not include it.
    db->run([](Conn&) {}).waitForFinished();
    std::vector<double> samples;
    // Reserving space keeps vector reallocation out of the loop's measured wall time.
    samples.reserve(200'000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QFuture<qint64> f = db->run([](Conn& c) -> qint64 {
            if constexpr (WithStatement)
                return c.queryInteger(QStringLiteral("SELECT 1"));
            else
                return 1;
        });
        // result() blocks until the worker has run the job and the future holds its value.
        benchmark::DoNotOptimize(f.result());
        samples.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // Reported next to the library's mean, so occasional slow round trips do not hide the typical
    // one.
    state.counters["median_us"] = median(samples);
}
BENCHMARK(BM_RunRoundTrip<true>)->Name("BM_RunRoundTrip/select_1")->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RunRoundTrip<false>)
    ->Name("BM_RunRoundTrip/no_statement")
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
