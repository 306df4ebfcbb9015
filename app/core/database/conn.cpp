/*
 * Wraps the single SQLite connection, synchronously: hand-written and typed statements are
 * prepared once and cached, values are bound from SqlValue variants, and rows are read back into
 * QueryResult. The update hook installed by the constructor records, for each write, which tables
 * and rowids changed. Delete cascades declared in the schema widen that record. takeWrittenTables
 * and takeRowWrites drain the record, and rollback discards it. In debug builds a DeclaredReads
 * scope makes every prepare first pass an authorizer check against the tables a live query listed.
 */
#include "core/database/conn.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <cstring>
#include <map>
#include <string_view>

namespace quillo {
namespace {

// Children whose live queries must also run again when their parent is deleted: the tables
// whose references to it cascade, as the schema description declares them.
const std::vector<const char*>& deletePropagationChildren(const char* parent) {
    // Built once, on first use, by scanning every column constraint in the table registry. For
    // example, a column of table b constrained by "REFERENCES a (id) ON DELETE CASCADE" adds b
    // under a. The transparent comparator lets the string_view lookup below run without building a
    // std::string.
    static const std::map<std::string, std::vector<const char*>, std::less<>> kRules = [] {
        std::map<std::string, std::vector<const char*>, std::less<>> rules;
        static const QRegularExpression cascade(
            QStringLiteral("REFERENCES (\\w+) \\(\\w+\\) ON DELETE CASCADE"));
        for (const TableInfo* table : tableRegistry())
            for (const ColumnInfo& column : table->columns) {
                const QRegularExpressionMatch match =
                    cascade.match(QLatin1String(column.constraint));
                if (match.hasMatch())
                    rules[match.captured(1).toStdString()].push_back(table->sqlName);
            }
        return rules;
    }();
    // Parents with no cascading children get this shared empty list, so the function can always
    // return a reference.
    static const std::vector<const char*> kNone;
    const auto it = kRules.find(std::string_view(parent));
    return it == kRules.end() ? kNone : it->second;
}

}  // namespace

Conn::Conn(sqlite3* handle) : db_(handle) {
    // The hook keeps the raw this pointer, which is why Conn cannot be copied and must unhook in
    // its destructor.
    sqlite3_update_hook(db_, &Conn::onUpdate, this);
}

Conn::~Conn() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    for (auto& [key, stmt] : writeStatements_) sqlite3_finalize(stmt);
    sqlite3_update_hook(db_, nullptr, nullptr);
}

void Conn::onUpdate(void* self, int op, const char*, const char* table, long long rowid) {
    auto* conn = static_cast<Conn*>(self);
    // Bulk writes hit the same table over and over; skip the lookups for repeats.
    if (conn->lastWritten_ != table || conn->lastRowWrites_ == nullptr) {
        conn->lastWritten_ = table;
        conn->written_.insert(table);
        conn->lastRowWrites_ = &conn->rowWrites_[table];
    }
    TableRowWrites& rows = *conn->lastRowWrites_;
    if (!rows.broad) {
        // A delete, or a write after 512 rowids are already held, turns the table broad. Its
        // rowids are dropped and no further rowids are recorded for it until the next take.
        if (op == SQLITE_DELETE || rows.rowids.size() == TableRowWrites::kMaxTrackedRows) {
            rows.broad = true;
            rows.rowids.clear();
        } else {
            rows.rowids.push_back(rowid);
            // Stays true once any tracked write was an update, even if later ones are inserts.
            rows.updated = rows.updated || op == SQLITE_UPDATE;
        }
    }
    if (op == SQLITE_DELETE) {
        // Which child rows a cascade removes is not known from the parent's rowid, so each
        // cascading child is recorded as written and made broad.
        for (const char* child : deletePropagationChildren(table)) {
            conn->written_.insert(child);
            TableRowWrites& childRows = conn->rowWrites_[child];
            childRows.broad = true;
            childRows.rowids.clear();
        }
    }
}

std::set<std::string> Conn::takeWrittenTables() {
    // Clearing the cached name forces the next hook call to insert its table into the fresh, empty
    // set.
    lastWritten_.clear();
    return std::exchange(written_, {});
}

RowWrites Conn::takeRowWrites() {
    // The cached pointer refers into the map being handed out, so it is dropped before the map is
    // moved away.
    lastRowWrites_ = nullptr;
    lastWritten_.clear();
    return std::exchange(rowWrites_, {});
}

void Conn::fail(int code) const {
    // The extended code and message are read from the connection itself, so they describe its most
    // recent failure.
    throw DatabaseError(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
    (void)code;
}

Conn::DeclaredReads::DeclaredReads(Conn& conn, const QStringList& tables)
    : conn_(conn), previous_(conn.declaredReads_) {
    conn_.declaredReads_ = &tables;
}

Conn::DeclaredReads::~DeclaredReads() {
    conn_.declaredReads_ = previous_;
}

// Prepares a throwaway copy of the statement under an authorizer that refuses any read of an
// undeclared table. Cached statements were authorized when first prepared, perhaps outside any
// live query, so every statement is checked again here.
void Conn::checkDeclaredReads(const QByteArray& utf8Sql) {
    struct Check {
        const QStringList* declared;
        QString undeclared;
    } check{declaredReads_, {}};
    const auto authorize = [](void* context, int action, const char* table, const char*,
                              const char*, const char*) -> int {
        auto* c = static_cast<Check*>(context);
        // Only reads of named, non-internal tables are checked; every other action is allowed.
        if (action != SQLITE_READ || !table || std::strncmp(table, "sqlite_", 7) == 0)
            return SQLITE_OK;
        const QString name = QString::fromUtf8(table);
        if (c->declared->contains(name)) return SQLITE_OK;
        c->undeclared = name;
        // Denying makes the probe prepare fail. That failure is ignored, because only the recorded
        // table name decides whether to throw.
        return SQLITE_DENY;
    };
    sqlite3_set_authorizer(db_, authorize, &check);
    sqlite3_stmt* probe = nullptr;
    sqlite3_prepare_v2(db_, utf8Sql.constData(), static_cast<int>(utf8Sql.size()), &probe, nullptr);
    sqlite3_finalize(probe);
    // The authorizer is removed before any throw, so later prepares on the connection run
    // unchecked.
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    if (!check.undeclared.isEmpty())
        throw StateError(QStringLiteral("A live query read the table \"%1\", which it does not "
                                        "declare.")
                             .arg(check.undeclared));
}

sqlite3_stmt* Conn::prepare(const QString& sql) {
#ifndef NDEBUG
    if (declaredReads_) checkDeclaredReads(sql.toUtf8());
#endif
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        // A cached statement is reset and its bindings cleared, so nothing from its previous use
        // carries into this call.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // Marked persistent because cached statements live as long as the connection.
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    statements_.emplace(sql, stmt);
    return stmt;
}

void Conn::bind(sqlite3_stmt* stmt, int index, const SqlValue& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (auto* i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(stmt, index, *i);
    } else if (auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt, index, *d);
    } else if (auto* s = std::get_if<QString>(&value)) {
        const QByteArray utf8 = s->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed at the end of this
        // branch.
        rc = sqlite3_bind_text64(stmt, index, utf8.constData(),
                                 static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    } else if (auto* b = std::get_if<QByteArray>(&value)) {
        rc = sqlite3_bind_blob64(stmt, index, b->constData(),
                                 static_cast<sqlite3_uint64>(b->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(rc);
}

void Conn::bindAll(sqlite3_stmt* stmt, const SqlParams& params, int offset) {
    // SQLite parameter indexes start at 1. offset skips values already bound, as writeColumns does
    // before binding its WHERE parameters.
    for (std::size_t i = 0; i < params.size(); ++i)
        bind(stmt, offset + static_cast<int>(i) + 1, params[i].value());
}

void Conn::stepToEnd(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The statement is reset before throwing so that its cached copy can be used again.
        sqlite3_reset(stmt);
        fail(rc);
    }
    sqlite3_reset(stmt);
}

void Conn::execute(const QString& sql, const SqlParams& params) {
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, params);
    stepToEnd(stmt);
}

QueryResult Conn::query(const QString& sql, const SqlParams& params) {
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, params);
    const int count = sqlite3_column_count(stmt);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    std::vector<std::vector<SqlValue>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<SqlValue> row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Each value is converted by the storage type SQLite reports for this row, so one
            // column can yield different alternatives on different rows; NULL becomes monostate.
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    row.emplace_back(qint64{sqlite3_column_int64(stmt, i)});
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(stmt, i));
                    break;
                case SQLITE_TEXT:
                    // Text is read with its byte length rather than up to a terminator.
                    row.emplace_back(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                        sqlite3_column_bytes(stmt, i)));
                    break;
                case SQLITE_BLOB:
                    row.emplace_back(
                        QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
                    break;
                default:
                    row.emplace_back(std::monostate{});
                    break;
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        fail(rc);
    }
    sqlite3_reset(stmt);
    return QueryResult(std::move(names), std::move(rows));
}

std::optional<SqlValue> Conn::queryValue(const QString& sql, const SqlParams& params) {
    QueryResult result = query(sql, params);
    if (result.empty() || result.rows().front().empty()) return std::nullopt;
    const SqlValue& v = result.rows().front().front();
    if (sqlIsNull(v)) return std::nullopt;
    return v;
}

qint64 Conn::queryInteger(const QString& sql, const SqlParams& params, qint64 whenNull) {
    const auto v = queryValue(sql, params);
    return v ? sqlToInteger(*v) : whenNull;
}

void Conn::executeScript(const QString& sql) {
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text in turn, whereas prepare stops after the
    // first.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // SQLite allocates the exec message, which must be freed with sqlite3_free. Without one,
        // the connection's own message is used.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw DatabaseError(sqlite3_extended_errcode(db_), message);
    }
}

qint64 Conn::changes() const {
    return sqlite3_changes64(db_);
}

QString Conn::selectAllSql(const TableInfo& table, const QString& tail) {
    QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(QLatin1String(table.sqlName));
    if (!tail.isEmpty()) sql += QLatin1Char(' ') + tail;
    return sql;
}

sqlite3_stmt* Conn::prepareCachedWrite(const TableInfo& table, const ColumnValues& values,
                                       WriteKind kind) {
    // Inserts repeat with the same columns; keep their statements by table and column set.
    const std::uint64_t key = values.presentMask ^ (std::uint64_t(table.registryIndex) << 48) ^
                              (std::uint64_t(kind) << 60) ^ (std::uint64_t(values.hasRowid) << 59);
    if (auto it = writeStatements_.find(key); it != writeStatements_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    QStringList names;
    QStringList marks;
    for (const ColumnInfo* c : values.columns) {
        names << QStringLiteral("\"%1\"").arg(QLatin1String(c->sqlName));
        marks << QStringLiteral("?");
    }
    if (values.hasRowid) {
        names << QStringLiteral("\"rowid\"");
        marks << QStringLiteral("?");
    }
    QString sql;
    // With no present columns, the row is built entirely from column defaults.
    if (names.isEmpty()) {
        sql = QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(QLatin1String(table.sqlName));
    } else {
        sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                  .arg(QLatin1String(table.sqlName), names.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", ")));
    }
    if (kind == WriteKind::Upsert) {
        QStringList sets;
        for (const ColumnInfo* c : values.columns) {
            // id is the conflict target, so it is never overwritten. A change set holding only id
            // turns the upsert into DO NOTHING.
            if (std::strcmp(c->sqlName, "id") == 0) continue;
            sets << QStringLiteral("\"%1\" = \"excluded\".\"%1\"").arg(QLatin1String(c->sqlName));
        }
        sql += sets.isEmpty() ? QStringLiteral(" ON CONFLICT(\"id\") DO NOTHING")
                              : QStringLiteral(" ON CONFLICT(\"id\") DO UPDATE SET ") +
                                    sets.join(QStringLiteral(", "));
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    writeStatements_.emplace(key, stmt);
    return stmt;
}

qint64 Conn::writeColumns(const TableInfo& table, const ColumnValues& values, WriteKind kind,
                          const QString& where, const SqlParams& params) {
    // An update's SQL contains its WHERE text, so it is cached by that text through prepare rather
    // than by the column-set key.
    if (kind == WriteKind::Update) {
        // An empty change set runs no statement and reports 0 rows.
        if (values.empty()) return 0;
        QStringList sets;
        for (const ColumnInfo* c : values.columns)
            sets << QStringLiteral("\"%1\" = ?").arg(QLatin1String(c->sqlName));
        if (values.hasRowid) sets << QStringLiteral("\"rowid\" = ?");
        QString sql = QStringLiteral("UPDATE \"%1\" SET %2")
                          .arg(QLatin1String(table.sqlName), sets.join(QStringLiteral(", ")));
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        sqlite3_stmt* stmt = prepare(sql);
        int index = 1;
        for (const SqlValue& v : values.values) bind(stmt, index++, v);
        if (values.hasRowid) bind(stmt, index++, values.rowid);
        // index - 1 values are already bound. For example, two columns and a rowid take parameters
        // 1 to 3, so the first WHERE parameter binds at 4.
        bindAll(stmt, params, index - 1);
        stepToEnd(stmt);
        // The count comes from the statement just stepped, which was the most recent one on this
        // connection.
        return changes();
    }
    sqlite3_stmt* stmt = prepareCachedWrite(table, values, kind);
    int index = 1;
    for (const SqlValue& v : values.values) bind(stmt, index++, v);
    if (values.hasRowid) bind(stmt, index++, values.rowid);
    stepToEnd(stmt);
    return changes();
}

void Conn::begin() {
    executeScript(QStringLiteral("BEGIN"));
}
void Conn::commit() {
    executeScript(QStringLiteral("COMMIT"));
}
void Conn::rollback() {
    // ROLLBACK is sent only when a transaction is open, and its result is ignored. The recorded
    // writes are cleared in every case, so rolled-back changes are never reported to live queries.
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    written_.clear();
    lastWritten_.clear();
    rowWrites_.clear();
    lastRowWrites_ = nullptr;
}
bool Conn::inTransaction() const {
    // SQLite leaves autocommit mode while a transaction is open.
    return sqlite3_get_autocommit(db_) == 0;
}

}  // namespace quillo
