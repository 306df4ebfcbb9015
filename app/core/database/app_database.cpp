#include "core/database/app_database.h"

#include "core/database/schema_migrations.h"
#include "core/database/transaction_guard.h"
#include "core/domain/log.h"
#include "core/platform/private_folder.h"

#include <QDir>

#include <sqlite3.h>

#include <cstring>

namespace quillo {

AppDatabase::AppDatabase(PathProvider path) : path_(std::move(path)) {
    worker_ = std::thread([this] { workerLoop(); });
    workerId_ = worker_.get_id();
}

std::unique_ptr<AppDatabase> AppDatabase::inFolder(const QString& folder) {
    return std::make_unique<AppDatabase>([folder] {
        QDir().mkpath(folder);
        return QDir(folder).filePath(QStringLiteral("quillo.sqlite"));
    });
}

std::unique_ptr<AppDatabase> AppDatabase::inMemory() {
    return std::make_unique<AppDatabase>([] { return QStringLiteral(":memory:"); });
}

AppDatabase::~AppDatabase() {
    shutdown();
}

void AppDatabase::logQueryFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcQuillo) << "A live query failed:" << displayTextOf(e);
    } catch (...) {
        qCWarning(lcQuillo) << "A live query failed with an unknown error.";
    }
}

StateError AppDatabase::closedError() {
    return StateError(QStringLiteral("The store database is closed."));
}

void AppDatabase::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

AppDatabase::State AppDatabase::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void AppDatabase::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            jobs_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    // The worker is gone and the state is Closed: the job fails at its first statement, here.
    job();
}

void AppDatabase::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
    closeConnection();
    std::lock_guard lock(mutex_);
    stopped_ = true;
}

void AppDatabase::closeConnection() {
    {
        std::lock_guard lock(shared_->mutex);
        for (auto& w : shared_->watchers) w->active = false;
        shared_->watchers.clear();
    }
    conn_.reset();
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
    handle_ = nullptr;
    std::lock_guard lock(mutex_);
    state_ = State::Closed;
}

Conn& AppDatabase::openedConnection() {
    State state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
    }
    if (state == State::Closed) throw closedError();
    if (openError_) std::rethrow_exception(openError_);
    if (!conn_) {
        {
            std::lock_guard lock(mutex_);
            state_ = State::Opening;
        }
        try {
            openNow();
        } catch (...) {
            openError_ = std::current_exception();
            conn_.reset();
            if (handle_ != nullptr) sqlite3_close_v2(handle_);
            handle_ = nullptr;
            std::lock_guard lock(mutex_);
            state_ = State::Failed;
            throw;
        }
        std::lock_guard lock(mutex_);
        state_ = State::Open;
    }
    return *conn_;
}

void AppDatabase::openNow() {
    const QString path = path_();
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &handle_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_))
                                        : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = handle_ ? sqlite3_extended_errcode(handle_) : rc;
        throw DatabaseError(code, message);
    }
    sqlite3_extended_result_codes(handle_, 1);
    // The store holds the whole trade; other users of the machine read none of it. The folders
    // are private already, and SQLite gives a journal the mode of its store.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        if (const int failure = restrictOwnFile(path + QLatin1String(suffix)); failure != 0)
            qCWarning(lcQuillo) << "store file" << path + QLatin1String(suffix)
                                << "not made private:" << std::strerror(failure);
    // Another process reading the file (a backup tool, an administrator's sqlite3) makes a sale
    // wait for it instead of failing at once.
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
    conn_ = std::make_unique<Conn>(handle_);
    Conn& conn = *conn_;
    const qint64 version = conn.queryInteger(QStringLiteral("PRAGMA user_version"));
    // A file from a newer build keeps its shape and its version: lowering the version would make
    // that build run its own later steps again over columns that exist. This build runs no step
    // there; columns it does not know take their defaults.
    if (version > kSchemaVersion) return;
    // The creation or upgrade, the speed indexes and the version write are one transaction: a
    // failing step leaves the file exactly as it was instead of half-upgraded.
    conn.begin();
    try {
        if (version == 0)
            createSchema(conn);
        else if (version < kSchemaVersion)
            upgradeSchema(conn, static_cast<int>(version));
        createSpeedIndexes(conn);
        if (version != kSchemaVersion)
            conn.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(kSchemaVersion));
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
    conn.takeWrittenTables();
    conn.takeRowWrites();
}

QFuture<void> AppDatabase::openForWriting() {
    return run([](Conn& conn) {
        // BEGIN IMMEDIATE refuses a file opened read-only; rewriting the version puts a page in
        // the rollback journal, which a read-only folder or a full disk refuses. Rolled back, so
        // the file keeps every byte.
        conn.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            const qint64 version = conn.queryInteger(QStringLiteral("PRAGMA user_version"));
            conn.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(version));
        } catch (...) {
            conn.rollback();
            throw;
        }
        conn.rollback();
    });
}

void AppDatabase::runBody(Conn& conn, bool inTransaction, const std::function<void()>& body) {
    if (!inTransaction) {
        try {
            body();
        } catch (...) {
            // Statements that ran before the failure did commit; their listeners must hear of it.
            notifyWatchers(conn);
            throw;
        }
        notifyWatchers(conn);
        return;
    }
    {
        TransactionGuard transaction(conn);
        body();
        transaction.commit();
    }
    notifyWatchers(conn);
}

void AppDatabase::notifyWatchers(Conn& conn) {
    const std::set<std::string> written = conn.takeWrittenTables();
    const RowWrites rows = conn.takeRowWrites();
    if (written.empty()) return;
    std::vector<std::shared_ptr<Watcher>> due;
    {
        std::lock_guard lock(shared_->mutex);
        for (const auto& w : shared_->watchers) {
            if (!w->active) continue;
            for (const QString& t : w->tables) {
                if (written.count(t.toStdString()) != 0) {
                    due.push_back(w);
                    break;
                }
            }
        }
    }
    for (const auto& w : due) {
        if (w->active) w->rerun(conn, &rows);
    }
    // A live query only reads; anything it wrote by mistake would be noise here.
    conn.takeWrittenTables();
    conn.takeRowWrites();
}

std::optional<TouchedKeys> AppDatabase::touchedKeys(
    Conn& conn, const QStringList& tables, const RowWrites& writes,
    const std::function<std::optional<QSet<QString>>(Conn&, const std::string&,
                                                     const TableRowWrites&)>& keysOf) {
    TouchedKeys keys;
    for (const QString& table : tables) {
        const std::string name = table.toStdString();
        const auto found = writes.find(name);
        if (found == writes.end()) continue;
        if (found->second.broad) return std::nullopt;
        std::optional<QSet<QString>> touched = keysOf(conn, name, found->second);
        if (!touched) return std::nullopt;
        if (!touched->isEmpty()) keys[name].unite(*touched);
    }
    return keys;
}

Subscription AppDatabase::addWatcher(QStringList tables,
                                     std::function<void(Conn&, const RowWrites*)> rerun,
                                     std::function<void()> cancelSink,
                                     std::function<void(std::exception_ptr)> failSink) {
    auto watcher = std::make_shared<Watcher>();
    watcher->tables = std::move(tables);
    watcher->rerun = std::move(rerun);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->watchers.push_back(watcher);
    }
    // The first result comes from an ordinary job, so it is ordered after earlier writes.
    enqueue([this, watcher, failSink] {
        if (!watcher->active) return;
        try {
            Conn& conn = openedConnection();
            watcher->rerun(conn, nullptr);
        } catch (...) {
            logQueryFailure(std::current_exception());
            failSink(std::current_exception());
        }
    });
    // The subscription reaches the watcher list through a weak pointer, never through `this`:
    // it may be cancelled after the database is gone.
    std::weak_ptr<Watcher> weak = watcher;
    std::weak_ptr<Shared> shared = shared_;
    return Subscription([shared, weak, cancelSink] {
        cancelSink();
        auto w = weak.lock();
        if (!w) return;
        w->active = false;
        if (auto s = shared.lock()) {
            std::lock_guard lock(s->mutex);
            std::erase(s->watchers, w);
        }
    });
}

QFuture<void> AppDatabase::close() {
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    enqueue([this, promise] {
        if (!isWorkerThread()) {
            // Queued after shutdown: already closed.
            promise->finish();
            return;
        }
        closeConnection();
        promise->finish();
    });
    return future;
}

}  // namespace quillo
