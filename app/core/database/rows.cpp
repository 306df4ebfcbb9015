#include "core/database/rows.h"

#include <QLocale>

#include <cmath>

namespace quillo {
namespace {

enum RegistryIndex : int {
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) k##Row##Index,
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE
    kTableCount
};

#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) constexpr ColumnInfo k##Row##Columns[] = {
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since) \
    {sql, #field, ColumnKind::Kind, nullable, def, constraint, since},
#define QUILLO_END_TABLE(Row, Comp) \
    }                               \
    ;
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    const TableInfo k##Row##Table{sql, #Row, #Comp, since, k##Row##Columns, k##Row##Index};
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

}  // namespace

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
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

const std::vector<const TableInfo*>& tableRegistry() {
    static const std::vector<const TableInfo*> registry = {
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) &k##Row##Table,
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE
    };
    return registry;
}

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

QString createTableSql(const TableInfo& table) {
    QStringList parts;
    for (const ColumnInfo& c : table.columns) parts << columnDefinitionSql(c);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2, PRIMARY KEY (\"id\"));")
        .arg(QLatin1String(table.sqlName), parts.join(QStringLiteral(", ")));
}

QString addColumnSql(const TableInfo& table, const ColumnInfo& column) {
    return QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2;")
        .arg(QLatin1String(table.sqlName), columnDefinitionSql(column));
}

qint64 sqlToInteger(const SqlValue& v) {
    if (auto* i = std::get_if<qint64>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<qint64>(*d);
    if (auto* s = std::get_if<QString>(&v)) return s->toLongLong();
    return 0;
}

double sqlToReal(const SqlValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
    if (auto* s = std::get_if<QString>(&v)) return s->toDouble();
    return 0.0;
}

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
QString plainText(double v) {
    // Whole numbers keep one decimal place, as a real column shows them.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(v, 'f', 1);
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
QString plainText(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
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
}  // namespace quillo
