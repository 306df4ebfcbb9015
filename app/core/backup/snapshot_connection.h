#pragma once

#include <QString>

#include <memory>

struct sqlite3;

namespace quillo {

class Conn;

// A database file opened directly with SQLite on the calling thread, beside the store's own
// connection: a snapshot while packing, or a backup's database while it is checked. A backup's
// database is outside input, so the connection is defensive and trusts no schema-held code.
// Closed when destroyed.
class SnapshotConnection {
public:
    // Scratch: a new, empty database in memory (the path is not used), to compare against.
    enum class Mode { ReadOnly, ReadWrite, Scratch };

    // Never creates the file. Throws DatabaseError when SQLite cannot open it.
    SnapshotConnection(const QString& path, Mode mode);
    ~SnapshotConnection();
    SnapshotConnection(const SnapshotConnection&) = delete;
    SnapshotConnection& operator=(const SnapshotConnection&) = delete;

    Conn& conn() { return *conn_; }
    // Closes early; the destructor then does nothing.
    void close();

private:
    sqlite3* handle_ = nullptr;
    std::unique_ptr<Conn> conn_;
};

}  // namespace quillo
