/*
 * Checks a backup snapshot's schema against a reference schema that createSchema builds fresh on a
 * scratch connection, and throws FormatError at the first difference. Both sides' sqlite_master
 * rows are gathered by name. Every snapshot object must exist in the reference with the same type
 * and owning table. Tables are then compared by the shape of their CREATE statement and by their
 * table_xinfo column details, and other objects by whitespace-normalised SQL. Last, every
 * reference table must be present in the snapshot, while reference indexes, triggers and views may
 * be absent.
 */
#include "core/backup/backup_schema_check.h"

#include "core/backup/snapshot_connection.h"
#include "core/database/conn.h"
#include "core/database/schema_migrations.h"
#include "core/domain/errors.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace quillo {

namespace {

// One sqlite_master row: its type, the table it belongs to (tbl_name) and its CREATE text.
struct SchemaObject {
    QString type;
    QString table;
    QString sql;
};

// Keyed by object name, so QMap::insert lets a later row with the same name replace an earlier
// one, and iteration runs in name order.
QMap<QString, SchemaObject> schemaObjects(Conn& conn) {
    QMap<QString, SchemaObject> objects;
    const QueryResult rows =
        conn.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    for (const auto& row : rows.rows())
        objects.insert(sqlToText(row.at(1)),
                       {sqlToText(row.at(0)), sqlToText(row.at(2)), sqlToText(row.at(3))});
    return objects;
}

// A statement with every run of white space outside quotes made one blank.
QString normalised(const QString& sql) {
    // For example "CREATE  TABLE\n t ( a )" becomes "CREATE TABLE t ( a )"; leading and trailing
    // white space vanish.
    QString out;
    // A null quote means the scan is outside quoted text; inside, every character including white
    // space is copied as it stands.
    QChar quote;
    bool blank = false;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote) quote = QChar();
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        // A single blank is written only when a non-space follows and something is already
        // written, which drops the leading and trailing runs.
        if (blank && !out.isEmpty()) out.append(u' ');
        blank = false;
        out.append(c);
        if (c == u'\'' || c == u'"' || c == u'`') quote = c;
        // A bracketed identifier is treated as a quote that the closing bracket ends.
        if (c == u'[') quote = u']';
    }
    return out;
}

// A CREATE TABLE statement as what stands before its column list, its column definitions and
// table constraints in any order, and what stands after: SQLite adds a column by writing it
// before the closing parenthesis, after any table constraint, so order tells nothing.
struct TableShape {
    QString head;
    QStringList parts;
    QString tail;
    bool operator==(const TableShape&) const = default;
};

// Example: "CREATE TABLE t (a INT, b DEFAULT (1,2), UNIQUE(a)) STRICT" gives head "CREATE TABLE
// t", the sorted parts "UNIQUE(a)", "a INT" and "b DEFAULT (1,2)", and tail "STRICT". The comma
// inside the nested parentheses stays in its part.
TableShape shapeOf(const QString& sql) {
    const QString text = normalised(sql);
    TableShape shape;
    QString part;
    QChar quote;
    int depth = 0;
    bool closed = false;
    for (const QChar c : text) {
        if (closed) {
            shape.tail.append(c);
            continue;
        }
        if (!quote.isNull()) {
            part.append(c);
            if (c == quote) quote = QChar();
            continue;
        }
        // Before the first opening parenthesis, every character goes to the head and no quote is
        // tracked.
        if (depth == 0) {
            if (c == u'(')
                depth = 1;
            else
                shape.head.append(c);
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') quote = c;
        if (c == u'[') quote = u']';
        if (c == u'(') ++depth;
        // The parenthesis that brings depth back to zero ends the last part; everything after it
        // goes verbatim to the tail.
        if (c == u')' && --depth == 0) {
            closed = true;
            shape.parts.append(part.trimmed());
            continue;
        }
        // Only commas at depth one separate parts.
        if (c == u',' && depth == 1) {
            shape.parts.append(part.trimmed());
            part.clear();
            continue;
        }
        part.append(c);
    }
    shape.head = shape.head.trimmed();
    shape.tail = shape.tail.trimmed();
    // Sorting makes the comparison blind to the order of columns and constraints.
    std::sort(shape.parts.begin(), shape.parts.end());
    return shape;
}

// Column name -> everything table_xinfo says of it but its position.
QMap<QString, QStringList> columnsOf(Conn& conn, const QString& table) {
    QMap<QString, QStringList> columns;
    QString quoted = table;
    // Doubling inner double quotes keeps any name a single quoted identifier, e.g. a"b becomes
    // "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    const QueryResult info = conn.query(QStringLiteral("PRAGMA table_xinfo(\"%1\")").arg(quoted));
    for (const auto& row : info.rows()) {
        QStringList described;
        for (std::size_t i = 2; i < row.size(); ++i)
            described.append(sqlIsNull(row.at(i)) ? QStringLiteral("<null>")
                                                  : sqlToText(row.at(i)));
        columns.insert(sqlToText(row.at(1)), described);
    }
    return columns;
}

[[noreturn]] void refuseObject(const SchemaObject& object, const QString& name) {
    throw FormatError(
        QStringLiteral("This backup's %1 \"%2\" is not the till's own.")
            .arg(object.type.isEmpty() ? QStringLiteral("object") : object.type, name));
}

}  // namespace

void BackupSchemaCheck::requireTillSchema(Conn& snapshot) {
    SnapshotConnection reference(QString(), SnapshotConnection::Mode::Scratch);
    createSchema(reference.conn());
    const QMap<QString, SchemaObject> own = schemaObjects(reference.conn());
    const QMap<QString, SchemaObject> found = schemaObjects(snapshot);

    // Because the map is in name order, the object named in the refusal is the first mismatch by
    // name.
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const SchemaObject& object = it.value();
        const auto mine = own.constFind(it.key());
        // The short-circuit ensures mine is dereferenced only when the name was found.
        if (mine == own.cend() || mine->type != object.type || mine->table != object.table)
            refuseObject(object, it.key());
        if (object.type == QLatin1String("table")) {
            // The shape catches constraints written in the SQL; the xinfo lists also catch
            // differences in declared types, defaults, keys and hidden columns.
            if (shapeOf(object.sql) != shapeOf(mine->sql) ||
                columnsOf(snapshot, it.key()) != columnsOf(reference.conn(), it.key()))
                refuseObject(object, it.key());
        } else if (normalised(object.sql) != normalised(mine->sql)) {
            refuseObject(object, it.key());
        }
    }
    // Only missing tables are refused; absent indexes, triggers and views pass.
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        if (it->type == QLatin1String("table") && !found.contains(it.key()))
            throw FormatError(
                QStringLiteral("This backup lacks the till's table \"%1\".").arg(it.key()));
}

}  // namespace quillo
