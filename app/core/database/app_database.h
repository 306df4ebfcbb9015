#pragma once

#include "core/database/conn.h"
#include "core/domain/errors.h"
#include "core/domain/stream.h"

#include <QFuture>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace quillo {

// The tables a live query reads; made by reads<Row...>().
struct LiveQueryReads {
    QStringList tables;
};

template <RowRecord... Rows>
LiveQueryReads reads() {
    return LiveQueryReads{{QString::fromLatin1(Rows::table().sqlName)...}};
}

// The keys one write touched, by the table that was written: a query may treat a key whose own row
// changed differently from one whose dependent rows did.
using TouchedKeys = std::map<std::string, QSet<QString>>;

// How a live query re-reads only what a write touched. For a write to one of the tables the query
// reads, `keysOf` names the keys it touched (for example product ids), or none when it cannot
// tell; `refresh` then updates the previous result in place for those keys, giving what a whole
// run would. A write whose keys are not known runs the query whole: never a stale row.
template <typename T>
struct KeyedRefresh {
    std::function<std::optional<QSet<QString>>(Conn&, const std::string& table,
                                               const TableRowWrites& rows)>
        keysOf;
    std::function<void(Conn&, T& result, const TouchedKeys& keys)> refresh;
};

// The one database object. It owns a worker thread that owns the only SQLite connection; every
// statement runs there, in order. The file is opened at the first statement, created or upgraded
// to the current schema, and an opening failure is kept for every later statement.
class AppDatabase {
public:
    static constexpr int kSchemaVersion = 18;
    static constexpr int kBusyTimeoutMs = 5000;
    enum class State { NotOpened, Opening, Open, Failed, Closed };
    using PathProvider = std::function<QString()>;

    // `path` is asked on the worker at the first statement, so start-up never waits on the disk.
    explicit AppDatabase(PathProvider path);
    // The file quillo.sqlite in the given folder (created when missing).
    static std::unique_ptr<AppDatabase> inFolder(const QString& folder);
    // A private in-memory store; used only for its registry by backup checks, and by tests.
    static std::unique_ptr<AppDatabase> inMemory();
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    static const std::vector<const TableInfo*>& registry() { return tableRegistry(); }
    State state() const;

    // Runs fn(Conn&) on the worker. Statements autocommit one by one.
    template <typename F>
    auto run(F fn) -> QFuture<std::invoke_result_t<F, Conn&>> {
        return post<std::invoke_result_t<F, Conn&>>(std::move(fn), false);
    }
    // Runs fn(Conn&) as one transaction: committed when fn returns, rolled back when it throws.
    template <typename F>
    auto transaction(F fn) -> QFuture<std::invoke_result_t<F, Conn&>> {
        return post<std::invoke_result_t<F, Conn&>>(std::move(fn), true);
    }

    // A live query: emits once when listened to, and again after every committed write to one of
    // the tables it reads (including deletes propagated to children), named by their row types:
    //   db.watch<std::vector<Sale>>(reads<Sale, SalePayment>(), [](Conn& c) { ... })
    // Debug builds fail a query that reads a table it did not name. The stream and its
    // subscriptions may outlive the database: listening afterwards fails with a state error,
    // cancelling is a no-op.
    template <typename T>
    Stream<T> watch(LiveQueryReads reads, std::function<T(Conn&)> query) {
        return watch<T>(std::move(reads), std::move(query), KeyedRefresh<T>{});
    }
    // The same, following only the keys a write touched where `keyed` says how (see
    // KeyedRefresh); the first run and any write of unknown keys run the query whole.
    template <typename T>
    Stream<T> watch(LiveQueryReads reads, std::function<T(Conn&)> query, KeyedRefresh<T> keyed) {
        std::weak_ptr<Shared> shared = shared_;
        return Stream<T>([this, shared, tables = std::move(reads.tables), query = std::move(query),
                          keyed = std::move(keyed)](std::shared_ptr<StreamSink<T>> sink) {
            if (shared.expired()) {
                sink->fail(std::make_exception_ptr(closedError()));
                return Subscription();
            }
            // The last result, kept on the worker for the next refresh.
            auto last = std::make_shared<std::optional<T>>();
            auto rerun = [query, keyed, sink, tables, last](Conn& conn, const RowWrites* writes) {
                try {
                    const Conn::DeclaredReads declared(conn, tables);
                    std::optional<TouchedKeys> keys;
                    if (writes != nullptr && last->has_value() && keyed.keysOf)
                        keys = touchedKeys(conn, tables, *writes, keyed.keysOf);
                    if (keys) {
                        if (!keys->empty()) keyed.refresh(conn, **last, *keys);
                    } else {
                        *last = query(conn);
                    }
                    sink->deliver(**last);
                } catch (...) {
                    last->reset();
                    logQueryFailure(std::current_exception());
                    sink->fail(std::current_exception());
                }
            };
            return addWatcher(
                tables, std::move(rerun), [sink] { sink->cancel(); },
                [sink](std::exception_ptr e) { sink->fail(e); });
        });
    }

    // Opens the store now instead of at the first statement and proves that it can be written,
    // leaving the file as it was: start-up finds a damaged, read-only or full store here rather
    // than at the first sale. Fails with the opening's or the write's error.
    QFuture<void> openForWriting();

    // Ends the connection for good once the jobs queued before it have run; statements
    // afterwards fail with a state error.
    QFuture<void> close();

    // Runs every job already queued, closes the connection and stops the worker, waiting for all
    // of it. Whoever owns objects that post jobs calls this before destroying them, so that no
    // queued job runs on a destroyed object. Later jobs fail at once with a state error.
    void shutdown();

    bool isWorkerThread() const { return std::this_thread::get_id() == workerId_; }

private:
    using Job = std::function<void()>;
    struct Watcher {
        QStringList tables;
        // Without row writes (the first run): the whole query.
        std::function<void(Conn&, const RowWrites*)> rerun;
        std::atomic<bool> active{true};
    };
    // What a subscription may still reach after the database is gone.
    struct Shared {
        std::mutex mutex;
        std::vector<std::shared_ptr<Watcher>> watchers;
    };

    static StateError closedError();
    // The keys the writes touched in the given tables (only tables with keys appear); none as
    // soon as one table cannot tell.
    static std::optional<TouchedKeys> touchedKeys(
        Conn& conn, const QStringList& tables, const RowWrites& writes,
        const std::function<std::optional<QSet<QString>>(Conn&, const std::string&,
                                                         const TableRowWrites&)>& keysOf);
    // A failing live query reaches the log as well as its listener's error handler.
    static void logQueryFailure(const std::exception_ptr& error);

    template <typename R, typename F>
    QFuture<R> post(F fn, bool inTransaction) {
        Q_ASSERT_X(!isWorkerThread(), "AppDatabase",
                   "the asynchronous API was called from the database worker; use the Conn& core");
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        enqueue([this, promise, fn = std::move(fn), inTransaction]() mutable {
            try {
                Conn& conn = openedConnection();
                if constexpr (std::is_void_v<R>) {
                    runBody(conn, inTransaction, [&] { fn(conn); });
                } else {
                    std::optional<R> result;
                    runBody(conn, inTransaction, [&] { result.emplace(fn(conn)); });
                    promise->addResult(std::move(*result));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    void enqueue(Job job);
    void workerLoop();
    void closeConnection();
    Conn& openedConnection();
    void openNow();
    void runBody(Conn& conn, bool inTransaction, const std::function<void()>& body);
    // Reruns the live queries over the tables written since the last call.
    void notifyWatchers(Conn& conn);
    Subscription addWatcher(QStringList tables, std::function<void(Conn&, const RowWrites*)> rerun,
                            std::function<void()> cancelSink,
                            std::function<void(std::exception_ptr)> failSink);

    PathProvider path_;
    std::thread worker_;
    std::thread::id workerId_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    bool stopped_ = false;
    State state_ = State::NotOpened;

    // Worker-only state.
    struct sqlite3* handle_ = nullptr;
    std::unique_ptr<Conn> conn_;
    std::exception_ptr openError_;

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace quillo
