#pragma once

#include "core/database/query_result.h"
#include "core/database/rows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quillo {

// The rows a write touched in one table, as SQLite reported them: what a live query needs to
// re-read only those rows. A delete, or more rows than are tracked, leaves only "broad".
struct TableRowWrites {
    static constexpr std::size_t kMaxTrackedRows = 512;
    // Rows inserted or updated, by rowid, in the order written (repeats possible).
    std::vector<qint64> rowids;
    // Some of them were updated rather than inserted.
    bool updated = false;
    bool broad = false;
};
using RowWrites = std::unordered_map<std::string, TableRowWrites>;

// The one SQLite connection, used synchronously on the database worker. Repositories' cores take a
// Conn& so they compose inside one transaction. Every value is bound; identifiers come only from
// the schema description or literals in the code.
class Conn {
public:
    explicit Conn(sqlite3* handle);
    ~Conn();
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    sqlite3* handle() const { return db_; }

    // Hand-written SQL.
    void execute(const QString& sql, const SqlParams& params = {});
    QueryResult query(const QString& sql, const SqlParams& params = {});
    // First column of the first row; nullopt when there is no row or it is NULL.
    std::optional<SqlValue> queryValue(const QString& sql, const SqlParams& params = {});
    qint64 queryInteger(const QString& sql, const SqlParams& params = {}, qint64 whenNull = 0);
    // Several statements without parameters (schema text).
    void executeScript(const QString& sql);
    qint64 changes() const;

    // Typed writes through change sets.
    template <ChangeSet C>
    void insert(const C& changes) {
        validateOrThrow(changes, true);
        writeColumns(C::table(), columnMap(changes), WriteKind::Insert, {}, {});
    }
    // A row record that is insertable itself (see insertable() in rows.h).
    template <RowRecord R>
    requires requires(const R& row) { insertable(row); }
    void insert(const R& row) { insert(insertable(row)); }
    // Insert, or when a row with the same id exists, set that row's present columns instead.
    template <ChangeSet C>
    void insertOrUpdate(const C& changes) {
        validateOrThrow(changes, true);
        writeColumns(C::table(), columnMap(changes), WriteKind::Upsert, {}, {});
    }
    // Sets the present columns on the rows `where` selects; an empty change set runs nothing.
    template <ChangeSet C>
    qint64 update(const C& changes, const QString& where, const SqlParams& params = {}) {
        validateOrThrow(changes, false);
        return writeColumns(C::table(), columnMap(changes), WriteKind::Update, where, params);
    }
    template <ChangeSet C>
    qint64 updateById(const C& changes, const QString& id) {
        return update(changes, QStringLiteral("\"id\" = ?"), {id});
    }
    template <RowRecord R>
    qint64 deleteWhere(const QString& where, const SqlParams& params = {}) {
        execute(QStringLiteral("DELETE FROM \"%1\" WHERE %2")
                    .arg(QLatin1String(R::table().sqlName), where),
                params);
        return changes();
    }

    // Typed reads: "SELECT * FROM <table> " followed by `tail` (WHERE / ORDER BY / LIMIT).
    template <RowRecord R>
    std::vector<R> select(const QString& tail = {}, const SqlParams& params = {}) {
        return readRows<R>(query(selectAllSql(R::table(), tail), params));
    }
    template <RowRecord R>
    std::optional<R> selectFirst(const QString& tail = {}, const SqlParams& params = {}) {
        auto rows = select<R>(tail, params);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }
    // Exactly one row; none or several is a state error ("No element", "Too many elements").
    template <RowRecord R>
    R single(const QString& tail = {}, const SqlParams& params = {}) {
        auto rows = select<R>(tail, params);
        if (rows.empty()) throw StateError(QStringLiteral("No element"));
        if (rows.size() > 1) throw StateError(QStringLiteral("Too many elements"));
        return std::move(rows.front());
    }
    template <RowRecord R>
    std::optional<R> findById(const QString& id) {
        return selectFirst<R>(QStringLiteral("WHERE \"id\" = ?"), {id});
    }
    template <RowRecord R>
    R getById(const QString& id) {
        return single<R>(QStringLiteral("WHERE \"id\" = ?"), {id});
    }

    // Transactions, driven by the database object.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Tables written since the last call (with the declared delete propagation applied).
    std::set<std::string> takeWrittenTables();
    // The rows behind them, since the last call; a table written by delete propagation is broad.
    RowWrites takeRowWrites();

    // While one lives, in debug builds, a statement prepared on the connection may read only the
    // listed tables (and SQLite's own): a live query that reads a table it did not declare would
    // miss that table's changes, so it fails at once instead. Release builds check nothing.
    class DeclaredReads {
    public:
        DeclaredReads(Conn& conn, const QStringList& tables);
        ~DeclaredReads();
        DeclaredReads(const DeclaredReads&) = delete;
        DeclaredReads& operator=(const DeclaredReads&) = delete;

    private:
        Conn& conn_;
        const QStringList* previous_;
    };

private:
    enum class WriteKind { Insert, Upsert, Update };
    qint64 writeColumns(const TableInfo& table, const ColumnValues& values, WriteKind kind,
                        const QString& where, const SqlParams& params);
    static QString selectAllSql(const TableInfo& table, const QString& tail);
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3_stmt* prepareCachedWrite(const TableInfo& table, const ColumnValues& values,
                                     WriteKind kind);
    void bind(sqlite3_stmt* stmt, int index, const SqlValue& value);
    void bindAll(sqlite3_stmt* stmt, const SqlParams& params, int offset = 0);
    void stepToEnd(sqlite3_stmt* stmt);
    [[noreturn]] void fail(int code) const;
    static void onUpdate(void* self, int op, const char* database, const char* table,
                         long long rowid);
    void checkDeclaredReads(const QByteArray& utf8Sql);

    sqlite3* db_;
    std::unordered_map<QString, sqlite3_stmt*> statements_;
    std::unordered_map<std::uint64_t, sqlite3_stmt*> writeStatements_;
    std::set<std::string> written_;
    std::string lastWritten_;
    RowWrites rowWrites_;
    // The entry of lastWritten_ (references into an unordered map stay valid as it grows).
    TableRowWrites* lastRowWrites_ = nullptr;
    const QStringList* declaredReads_ = nullptr;
};

}  // namespace quillo
