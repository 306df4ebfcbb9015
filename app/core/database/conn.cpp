#include "core/database/conn.h"

#include <sqlite3.h>

#include <cstring>

namespace quillo {
namespace {

// Children whose live queries must also run again when their parent is deleted.
const char* deletePropagationChild(const char* parent) {
    static const std::pair<const char*, const char*> kRules[] = {
        {"held_orders", "held_order_lines"},
        {"sales", "sale_payments"},
        {"purchase_orders", "purchase_order_lines"},
        {"returns", "return_lines"},
    };
    for (const auto& [p, c] : kRules)
        if (std::strcmp(p, parent) == 0) return c;
    return nullptr;
}

}  // namespace

Conn::Conn(sqlite3* handle) : db_(handle) {
    sqlite3_update_hook(db_, &Conn::onUpdate, this);
}

Conn::~Conn() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    for (auto& [key, stmt] : writeStatements_) sqlite3_finalize(stmt);
    sqlite3_update_hook(db_, nullptr, nullptr);
}

void Conn::onUpdate(void* self, int op, const char*, const char* table, long long) {
    auto* conn = static_cast<Conn*>(self);
    // Bulk writes hit the same table over and over; skip the set for repeats.
    if (conn->lastWritten_ != table) {
        conn->lastWritten_ = table;
        conn->written_.insert(table);
    }
    if (op == SQLITE_DELETE) {
        if (const char* child = deletePropagationChild(table)) conn->written_.insert(child);
    }
}

std::set<std::string> Conn::takeWrittenTables() {
    lastWritten_.clear();
    return std::exchange(written_, {});
}

void Conn::fail(int code) const {
    throw DatabaseError(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
    (void)code;
}

sqlite3_stmt* Conn::prepare(const QString& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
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
    for (std::size_t i = 0; i < params.size(); ++i)
        bind(stmt, offset + static_cast<int>(i) + 1, params[i].value());
}

void Conn::stepToEnd(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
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
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    row.emplace_back(qint64{sqlite3_column_int64(stmt, i)});
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(stmt, i));
                    break;
                case SQLITE_TEXT:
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
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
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
    if (kind == WriteKind::Update) {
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
        bindAll(stmt, params, index - 1);
        stepToEnd(stmt);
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
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    written_.clear();
    lastWritten_.clear();
}
bool Conn::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

}  // namespace quillo
