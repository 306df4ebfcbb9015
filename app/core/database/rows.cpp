/*
 * Expands the schema description several times, each time with different macro definitions, to
 * build each table's column array, its TableInfo and its index. The same expansions define the
 * table(), toString(), toJson() and insert() members of every row record and change set, and a
 * registry of all tables. Each table's columns keep the order they have in the schema description.
 * TableInfo and ColumnInfo are then turned into CREATE TABLE and ALTER TABLE text for schema
 * creation and upgrades. SqlValue variants are converted to program types, and field values are
 * rendered as text or JSON.
 */
#include "core/database/rows.h"

#include <QLocale>

#include <cmath>

namespace quillo {
namespace {

// Gives each table its position in schema order, which is stored in its TableInfo; kTableCount
// ends up equal to the number of tables.
enum RegistryIndex : int {
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) k##Row##Index,
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE
    kTableCount
};

// Each table becomes a constexpr ColumnInfo array in declared column order; the final flag is
// false for ordinary columns and true for those declared with QUILLO_SECRET_COLUMN.
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) constexpr ColumnInfo k##Row##Columns[] = {
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...) \
    {sql, #field, ColumnKind::Kind, nullable, def, constraint, since, false},
#define QUILLO_SECRET_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...) \
    {sql, #field, ColumnKind::Kind, nullable, def, constraint, since, true},
#define QUILLO_END_TABLE(Row, Comp) \
    }                               \
    ;
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_SECRET_COLUMN
#undef QUILLO_END_TABLE

// Ties a table's SQL name, row and change-set type names, its since value, its column array and
// its index together; the arrays above must already exist.
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    const TableInfo k##Row##Table{sql, #Row, #Comp, since, k##Row##Columns, k##Row##Index};
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

}  // namespace

// The row record and its change set return the same TableInfo, so both types of one table share
// one set of metadata.
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    const TableInfo& Row::table() {                   \
        return k##Row##Table;                         \
    }                                                 \
    const TableInfo& Comp::table() {                  \
        return k##Row##Table;                         \
    }                                                 \
    QString Row::toString() const {                   \
        return rowText(*this);                        \
    }                                                 \
    nlohmann::ordered_json Row::toJson() const {      \
        return rowJson(*this);                        \
    }                                                 \
    QString Comp::toString() const {                  \
        return changeSetText(*this);                  \
    }
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

// Dispatch on each column's insert role: Req unwraps the Required value, Opt copies the Slot as
// given (it may be absent), Omit leaves the slot absent, and Fixed stores the value written in the
// schema, whatever the arguments say.
#define QUILLO_INSERT_SET_Req(field, ...) c.field = a.field.value;
#define QUILLO_INSERT_SET_Opt(field, ...) c.field = a.field;
#define QUILLO_INSERT_SET_Omit(field, ...)
#define QUILLO_INSERT_SET_Fixed(field, ...) c.field = __VA_ARGS__;
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    Comp Comp::insert(const InsertArgs<Comp>& a) {    \
        Comp c;
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, role, ...) \
    QUILLO_INSERT_SET_##role(field, __VA_ARGS__)
// A table with no Req or Opt columns never reads the argument, hence the void cast.
#define QUILLO_END_TABLE(Row, Comp) \
    (void)a;                        \
    return c;                       \
    }
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE
#undef QUILLO_INSERT_SET_Req
#undef QUILLO_INSERT_SET_Opt
#undef QUILLO_INSERT_SET_Omit
#undef QUILLO_INSERT_SET_Fixed

// Built once on first call, in schema order, which is the order createSchema creates tables in.
const std::vector<const TableInfo*>& tableRegistry() {
    static const std::vector<const TableInfo*> registry = {
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) &k##Row##Table,
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE
    };
    return registry;
}

// Linear search with exact, case-sensitive comparison; returns null for an unknown name, which
// Ladder turns into a StateError.
const TableInfo* tableNamed(std::string_view sqlName) {
    for (const TableInfo* t : tableRegistry())
        if (sqlName == t->sqlName) return t;
    return nullptr;
}

const ColumnInfo* TableInfo::column(std::string_view sqlColumn) const {
    for (const ColumnInfo& c : columns)
        if (sqlColumn == c.sqlName) return &c;
    return nullptr;
}

namespace {
// Flags are stored as 0 or 1 and date-times as Unix seconds, so both are INTEGER columns; the
// return after the switch covers a value outside the enum.
const char* sqlTypeOf(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
            return "TEXT";
        case ColumnKind::Real:
            return "REAL";
        case ColumnKind::Integer:
        case ColumnKind::Flag:
        case ColumnKind::DateTime:
            return "INTEGER";
    }
    return "TEXT";
}
}  // namespace

// For example, reorder_level as a non-null Integer with default literal 0 and an empty constraint
// gives "reorder_level" INTEGER NOT NULL DEFAULT 0. A null defaultLiteral means no DEFAULT clause,
// but the constraint is indexed directly and so must not be null.
QString columnDefinitionSql(const ColumnInfo& column) {
    QString out = QStringLiteral("\"%1\" %2%3")
                      .arg(QLatin1String(column.sqlName), QLatin1String(sqlTypeOf(column.kind)),
                           column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (column.defaultLiteral != nullptr)
        out += QStringLiteral(" DEFAULT ") + QString::fromUtf8(column.defaultLiteral);
    if (column.constraint[0] != '\0')
        out += QLatin1Char(' ') + QString::fromUtf8(column.constraint);
    return out;
}

// Each column is renamed alias.column, e.g. p."name" AS "p.name", so same-named columns of joined
// tables stay apart in the result.
QString columnListSql(const TableInfo& table, const QString& alias) {
    QStringList columns;
    for (const ColumnInfo& c : table.columns)
        columns << QStringLiteral("%1.\"%2\" AS \"%1.%2\"").arg(alias, QLatin1String(c.sqlName));
    return columns.join(QStringLiteral(", "));
}

// The primary key is always "id", so every table in the schema must have a column of that name or
// SQLite rejects the statement.
QString createTableSql(const TableInfo& table) {
    QStringList parts;
    for (const ColumnInfo& c : table.columns) parts << columnDefinitionSql(c);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2, PRIMARY KEY (\"id\"));")
        .arg(QLatin1String(table.sqlName), parts.join(QStringLiteral(", ")));
}

// An added column gets the same definition as a created one; SQLite refuses to add a NOT NULL
// column unless it has a non-null default.
QString addColumnSql(const TableInfo& table, const ColumnInfo& column) {
    return QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2;")
        .arg(QLatin1String(table.sqlName), columnDefinitionSql(column));
}

// Null and blobs give 0, a real is truncated toward zero (2.9 gives 2), and text that does not
// parse gives 0.
qint64 sqlToInteger(const SqlValue& v) {
    if (auto* i = std::get_if<qint64>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<qint64>(*d);
    if (auto* s = std::get_if<QString>(&v)) return s->toLongLong();
    return 0;
}

// Null and blobs give 0.0; text that does not parse also gives 0.0.
double sqlToReal(const SqlValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
    if (auto* s = std::get_if<QString>(&v)) return s->toDouble();
    return 0.0;
}

// Null gives an empty string; a real goes through plainText, so 3 stored as REAL reads back as
// "3.0".
QString sqlToText(const SqlValue& v) {
    if (auto* s = std::get_if<QString>(&v)) return *s;
    if (auto* i = std::get_if<qint64>(&v)) return QString::number(*i);
    if (auto* d = std::get_if<double>(&v)) return codec::plainText(*d);
    if (auto* b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    return {};
}

namespace codec {

QString plainText(const QString& v) {
    return v;
}
QString plainText(qint64 v) {
    return QString::number(v);
}
// For example, 5.0 gives "5.0" and 2.5 gives "2.5"; NaN, infinities and whole values of 1e15 or
// more take the shortest round-trip form.
QString plainText(double v) {
    // Whole numbers keep one decimal place, as a real column shows them.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(v, 'f', 1);
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
QString plainText(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// Milliseconds are shown even though stored values carry whole seconds only, so read-back values
// always show .000.
QString plainText(const QDateTime& v) {
    return v.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

nlohmann::ordered_json jsonValue(const QString& v) {
    return v.toStdString();
}
nlohmann::ordered_json jsonValue(qint64 v) {
    return v;
}
nlohmann::ordered_json jsonValue(double v) {
    return v;
}
nlohmann::ordered_json jsonValue(bool v) {
    return v;
}
// JSON carries epoch milliseconds, whereas storage uses seconds.
nlohmann::ordered_json jsonValue(const QDateTime& v) {
    return v.toMSecsSinceEpoch();
}

QString missingColumnMessage(const TableInfo& table, const ColumnInfo& column) {
    return QStringLiteral("%1.%2: the result has no such column")
        .arg(QLatin1String(table.sqlName), QLatin1String(column.sqlName));
}

QString nullReadMessage(const TableInfo& table, const ColumnInfo& column) {
    return QStringLiteral("%1.%2: null in a column that may not hold null (field %3)")
        .arg(QLatin1String(table.sqlName), QLatin1String(column.sqlName),
             QLatin1String(column.fieldName));
}

}  // namespace codec
namespace {
// A null optional becomes an absent slot, so the insert leaves that column out; a set optional
// becomes a present slot holding it.
template <typename T>
Slot<std::optional<T>> unlessNull(const std::optional<T>& value) {
    return value ? Slot<std::optional<T>>(value) : Slot<std::optional<T>>::absent();
}
}  // namespace

// Non-nullable fields are copied as present slots; every nullable field goes through unlessNull.
// The rowid slot stays absent.
PromotionsCompanion insertable(const Promotion& p) {
    PromotionsCompanion c;
    c.id = p.id;
    c.name = p.name;
    c.promoType = p.promoType;
    c.targetType = p.targetType;
    c.targetId = unlessNull(p.targetId);
    c.discountPercent = unlessNull(p.discountPercent);
    c.discountAmountKobo = unlessNull(p.discountAmountKobo);
    c.buyQuantity = unlessNull(p.buyQuantity);
    c.getQuantity = unlessNull(p.getQuantity);
    c.minimumSpendKobo = unlessNull(p.minimumSpendKobo);
    c.minimumQuantity = unlessNull(p.minimumQuantity);
    c.startDate = unlessNull(p.startDate);
    c.endDate = unlessNull(p.endDate);
    c.isActive = p.isActive;
    c.createdAt = p.createdAt;
    return c;
}

}  // namespace quillo
