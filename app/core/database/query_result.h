#pragma once

#include "core/database/sql_value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

// The rows of one hand-written query, with the column names SQLite reported.
class QueryResult {
public:
    QueryResult() = default;
    QueryResult(QStringList columns, std::vector<std::vector<SqlValue>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    const QStringList& columns() const { return columns_; }
    const std::vector<std::vector<SqlValue>>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // -1 when no column has that name.
    int columnIndex(const QString& name) const { return static_cast<int>(columns_.indexOf(name)); }

private:
    QStringList columns_;
    std::vector<std::vector<SqlValue>> rows_;
};

// Reading a single value of a result, by the program-side type.
qint64 sqlToInteger(const SqlValue& v);
double sqlToReal(const SqlValue& v);
QString sqlToText(const SqlValue& v);
inline bool sqlIsNull(const SqlValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

}  // namespace quillo
