/*
 * Opens a SQLite database file, or a new in-memory one, in the chosen mode, hardens the handle
 * against code carried in a foreign schema, and wraps it in a Conn. close() and the destructor
 * release the Conn first and the raw handle after it.
 */
#include "core/backup/snapshot_connection.h"

#include "core/database/conn.h"
#include "core/domain/errors.h"

#include <sqlite3.h>

namespace quillo {

SnapshotConnection::SnapshotConnection(const QString& path, Mode mode) {
    // ReadWrite lacks SQLITE_OPEN_CREATE, so a missing file fails to open instead of appearing
    // empty. Scratch ignores the path altogether.
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                      : mode == Mode::Scratch
                          ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY
                          : SQLITE_OPEN_READWRITE;
    const QByteArray name = mode == Mode::Scratch ? QByteArray(":memory:") : path.toUtf8();
    const int rc =
        sqlite3_open_v2(name.constData(), &handle_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still leave a handle behind. When it does, that handle supplies the
        // message and the extended code; otherwise both come from rc. Either way the handle is
        // closed before throwing.
        const QString message = handle_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(handle_))
                                                   : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = handle_ != nullptr ? sqlite3_extended_errcode(handle_) : rc;
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw DatabaseError(code, message);
    }
    sqlite3_extended_result_codes(handle_, 1);
    // No writable schema, no shadow-table writes, and no functions or virtual tables run from
    // views, triggers or defaults that a foreign file brings along.
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    conn_ = std::make_unique<Conn>(handle_);
}

SnapshotConnection::~SnapshotConnection() {
    close();
}

void SnapshotConnection::close() {
    // The Conn was built on handle_, so it is dropped before that handle is closed.
    conn_.reset();
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

}  // namespace quillo
