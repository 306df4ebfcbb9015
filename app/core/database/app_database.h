#pragma once

#include "core/database/conn.h"
#include "core/domain/stream.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace quillo {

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
    // `tables` (including deletes propagated to children).
    template <typename T>
    Stream<T> watch(QStringList tables, std::function<T(Conn&)> query) {
        return Stream<T>([this, tables = std::move(tables),
                          query = std::move(query)](std::shared_ptr<StreamSink<T>> sink) {
            auto rerun = [query, sink](Conn& conn) {
                try {
                    sink->deliver(query(conn));
                } catch (...) {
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

    // Ends the connection for good; statements afterwards fail with a state error.
    QFuture<void> close();

    bool isWorkerThread() const { return std::this_thread::get_id() == workerId_; }

private:
    using Job = std::function<void()>;
    struct Watcher {
        QStringList tables;
        std::function<void(Conn&)> rerun;
        std::atomic<bool> active{true};
    };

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
    Conn& openedConnection();
    void openNow();
    void runBody(Conn& conn, bool inTransaction, const std::function<void()>& body);
    void notifyWatchers(Conn& conn, const std::set<std::string>& written);
    Subscription addWatcher(QStringList tables, std::function<void(Conn&)> rerun,
                            std::function<void()> cancelSink,
                            std::function<void(std::exception_ptr)> failSink);

    PathProvider path_;
    std::thread worker_;
    std::thread::id workerId_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    State state_ = State::NotOpened;

    // Worker-only state.
    struct sqlite3* handle_ = nullptr;
    std::unique_ptr<Conn> conn_;
    std::exception_ptr openError_;

    std::mutex watchersMutex_;
    std::vector<std::shared_ptr<Watcher>> watchers_;
};

}  // namespace quillo
