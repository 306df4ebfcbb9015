#include "core/database/app_database.h"

#include "core/database/schema_migrations.h"

#include <QDir>

#include <sqlite3.h>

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
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    conn_.reset();
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
}

AppDatabase::State AppDatabase::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void AppDatabase::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void AppDatabase::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

Conn& AppDatabase::openedConnection() {
    State state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
    }
    if (state == State::Closed) throw StateError(QStringLiteral("The store database is closed."));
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
            notifyWatchers(conn, conn.takeWrittenTables());
            throw;
        }
        notifyWatchers(conn, conn.takeWrittenTables());
        return;
    }
    conn.begin();
    try {
        body();
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
    notifyWatchers(conn, conn.takeWrittenTables());
}

void AppDatabase::notifyWatchers(Conn& conn, const std::set<std::string>& written) {
    if (written.empty()) return;
    std::vector<std::shared_ptr<Watcher>> due;
    {
        std::lock_guard lock(watchersMutex_);
        for (const auto& w : watchers_) {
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
        if (w->active) w->rerun(conn);
    }
    // A live query only reads; anything it wrote by mistake would be noise here.
    conn.takeWrittenTables();
}

Subscription AppDatabase::addWatcher(QStringList tables, std::function<void(Conn&)> rerun,
                                     std::function<void()> cancelSink,
                                     std::function<void(std::exception_ptr)> failSink) {
    auto watcher = std::make_shared<Watcher>();
    watcher->tables = std::move(tables);
    watcher->rerun = std::move(rerun);
    {
        std::lock_guard lock(watchersMutex_);
        watchers_.push_back(watcher);
    }
    // The first result comes from an ordinary job, so it is ordered after earlier writes.
    enqueue([this, watcher, failSink] {
        if (!watcher->active) return;
        try {
            Conn& conn = openedConnection();
            watcher->rerun(conn);
        } catch (...) {
            failSink(std::current_exception());
        }
    });
    std::weak_ptr<Watcher> weak = watcher;
    return Subscription([this, weak, cancelSink] {
        cancelSink();
        auto w = weak.lock();
        if (!w) return;
        w->active = false;
        std::lock_guard lock(watchersMutex_);
        std::erase(watchers_, w);
    });
}

QFuture<void> AppDatabase::close() {
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    enqueue([this, promise] {
        {
            std::lock_guard lock(watchersMutex_);
            for (auto& w : watchers_) w->active = false;
            watchers_.clear();
        }
        conn_.reset();
        if (handle_ != nullptr) sqlite3_close_v2(handle_);
        handle_ = nullptr;
        {
            std::lock_guard lock(mutex_);
            state_ = State::Closed;
        }
        promise->finish();
    });
    return future;
}

}  // namespace quillo
