#pragma once

#include "core/database/sql_value.h"

#include <QString>

#include <span>
#include <string_view>
#include <vector>

namespace quillo {

// One column as the schema description declares it.
struct ColumnInfo {
    const char* sqlName;
    const char* fieldName;
    ColumnKind kind;
    bool nullable;
    const char* defaultLiteral;  // nullptr when the column has no default
    const char* constraint;      // "" when none
    int since;                   // schema version that added the column
    bool secret;                 // never appears in text or JSON forms

    // Required on insert: no default and may not hold NULL.
    constexpr bool requiredOnInsert() const { return !nullable && defaultLiteral == nullptr; }
};

// One table: names, columns in declared order, and where it stands in the registry.
struct TableInfo {
    const char* sqlName;
    const char* rowName;
    const char* companionName;
    int since;
    std::span<const ColumnInfo> columns;
    int registryIndex;

    QString actualTableName() const { return QString::fromLatin1(sqlName); }

    const ColumnInfo* column(std::string_view sqlColumn) const;
};

// The 29 tables in registry order.
const std::vector<const TableInfo*>& tableRegistry();
const TableInfo* tableNamed(std::string_view sqlName);

// "CREATE TABLE IF NOT EXISTS ..." for the table as it stands at the current version.
QString createTableSql(const TableInfo& table);
// The column definition as CREATE and ADD COLUMN write it.
QString columnDefinitionSql(const ColumnInfo& column);
// "ALTER TABLE "t" ADD COLUMN ..."
QString addColumnSql(const TableInfo& table, const ColumnInfo& column);
// A join's select list of every column of the table under `alias`, in declared order:
//   c."id" AS "c.id", c."name" AS "c.name", ...
// read back with readRows<Row>(result, alias).
QString columnListSql(const TableInfo& table, const QString& alias);

}  // namespace quillo
