/*
 * Reading takes two steps. columnPositions finds each column of the row's table once per result
 * and throws DataError when one is missing. readRow then decodes every field from those positions,
 * so readRows does the name lookup once, not once per row. Writing starts from a change set:
 * validateOrThrow gathers every problem before throwing one DataError, and columnMap keeps only
 * the present slots, in declared order, with a bitmask of which ones they were. The text and JSON
 * forms walk the same column list and show secret columns as <redacted>.
 */
#pragma once

// Generic operations over every row record and change set: reading, column maps, validation,
// text and JSON forms, hashing. Included from rows.h.

#include "core/database/query_result.h"
#include "core/domain/errors.h"

#include <QHash>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace quillo {

namespace codec {

// Lets readRow and validationProblems choose at compile time between the nullable path and the
// required path for a field type.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Converts a stored value to the field's type; false when NULL.
template <typename T>
bool decodeValue(const SqlValue& v, T& out) {
    // On NULL, out is left untouched; the caller decides whether that is allowed.
    if (sqlIsNull(v)) return false;
    if constexpr (std::is_same_v<T, QString>) {
        out = sqlToText(v);
    } else if constexpr (std::is_same_v<T, qint64>) {
        out = sqlToInteger(v);
    } else if constexpr (std::is_same_v<T, double>) {
        out = sqlToReal(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Any nonzero integer reads as true; 2 gives true, 0 gives false.
        out = sqlToInteger(v) != 0;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        // Date-times are stored as integers and go through fromStoredSeconds.
        out = fromStoredSeconds(sqlToInteger(v));
    } else {
        // The assertion depends on T, so it fires only when an unhandled type is actually used. A
        // new field type needs its own branch here.
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
    return true;
}

QString plainText(const QString& v);
QString plainText(qint64 v);
QString plainText(double v);
QString plainText(bool v);
QString plainText(const QDateTime& v);
template <typename T>
QString plainText(const std::optional<T>& v) {
    // An empty optional prints as the word null.
    return v ? plainText(*v) : QStringLiteral("null");
}

nlohmann::ordered_json jsonValue(const QString& v);
nlohmann::ordered_json jsonValue(qint64 v);
nlohmann::ordered_json jsonValue(double v);
nlohmann::ordered_json jsonValue(bool v);
nlohmann::ordered_json jsonValue(const QDateTime& v);
template <typename T>
nlohmann::ordered_json jsonValue(const std::optional<T>& v) {
    return v ? jsonValue(*v) : nlohmann::ordered_json(nullptr);
}

QString missingColumnMessage(const TableInfo& table, const ColumnInfo& column);
QString nullReadMessage(const TableInfo& table, const ColumnInfo& column);

}  // namespace codec

// Where each column of a row record stands in a result: found once per result, used for every row.
template <RowRecord Row>
std::vector<int> columnPositions(const QueryResult& result, const QString& prefix = {}) {
    const TableInfo& table = Row::table();
    std::vector<int> positions;
    positions.reserve(table.columns.size());
    for (const ColumnInfo& c : table.columns) {
        // With prefix p, the column sqlName id is looked up as p.id; with no prefix, as id alone.
        const QString name = prefix.isEmpty()
                                 ? QString::fromLatin1(c.sqlName)
                                 : prefix + QLatin1Char('.') + QLatin1String(c.sqlName);
        const int at = result.columnIndex(name);
        if (at < 0) throw DataError(codec::missingColumnMessage(table, c));
        positions.push_back(at);
    }
    return positions;
}

// Builds a row record from one result row; NULL in a NOT NULL column is a data error.
template <RowRecord Row>
Row readRow(const std::vector<SqlValue>& values, const std::vector<int>& positions) {
    Row row;
    visitFields(row, [&](int i, auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        const SqlValue& v =
            values[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])];
        if constexpr (codec::IsOptional<T>::value) {
            // A NULL leaves the field nullopt rather than holding inner's default value.
            typename T::value_type inner{};
            if (codec::decodeValue(v, inner))
                field = std::move(inner);
            else
                field = std::nullopt;
        } else {
            // For a non-optional field, a NULL aborts the whole row with the column named in the
            // error.
            if (!codec::decodeValue(v, field)) {
                const TableInfo& table = Row::table();
                throw DataError(
                    codec::nullReadMessage(table, table.columns[static_cast<std::size_t>(i)]));
            }
        }
    });
    return row;
}

// Reads every row of a result; `prefix` reads columns named "p.id", "p.name", ...
template <RowRecord Row>
std::vector<Row> readRows(const QueryResult& result, const QString& prefix = {}) {
    std::vector<Row> rows;
    // An empty result returns before columnPositions, so a query missing a column only fails once
    // it returns rows.
    if (result.empty()) return rows;
    const std::vector<int> positions = columnPositions<Row>(result, prefix);
    rows.reserve(result.size());
    for (const auto& values : result.rows()) rows.push_back(readRow<Row>(values, positions));
    return rows;
}

// The present slots of a change set, in declared order, as values to write.
struct ColumnValues {
    std::vector<const ColumnInfo*> columns;
    std::vector<SqlValue> values;
    // If slots 0 and 2 are present, the mask is binary 101, which is 5.
    std::uint64_t presentMask = 0;  // bit i: column i is present
    bool hasRowid = false;
    qint64 rowid = 0;
    // A change set holding only a rowid does not count as empty.
    bool empty() const { return columns.empty() && !hasRowid; }
};

template <ChangeSet C>
ColumnValues columnMap(const C& changes) {
    const TableInfo& table = C::table();
    ColumnValues out;
    out.columns.reserve(table.columns.size());
    out.values.reserve(table.columns.size());
    visitSlots(changes, [&](int i, const auto& slot) {
        // Absent slots are skipped, so positions in columns and values are not table column
        // indices. With slots 0 and 2 present, both vectors have two entries.
        if (!slot.isPresent()) return;
        out.columns.push_back(&table.columns[static_cast<std::size_t>(i)]);
        out.values.push_back(toSqlValue(slot.value()));
        out.presentMask |= std::uint64_t{1} << i;
    });
    // The rowid is kept apart from the column lists and is never part of presentMask.
    if (changes.rowid.isPresent()) {
        out.hasRowid = true;
        out.rowid = changes.rowid.value();
    }
    return out;
}

// The offending fields of a change set: nulls in NOT NULL columns and, on insert, missing
// required columns. Empty when the write may go ahead.
template <ChangeSet C>
QStringList validationProblems(const C& changes, bool isInsert) {
    const TableInfo& table = C::table();
    QStringList problems;
    visitSlots(changes, [&](int i, const auto& slot) {
        const ColumnInfo& c = table.columns[static_cast<std::size_t>(i)];
        using T = std::remove_cvref_t<decltype(slot.value())>;
        if (slot.isPresent()) {
            // Only optional-typed slots can hold null. A present null counts as a problem only in
            // a column that is not nullable.
            if constexpr (codec::IsOptional<T>::value) {
                if (!c.nullable && !slot.value().has_value())
                    problems
                        << QStringLiteral("%1: must not be null").arg(QLatin1String(c.fieldName));
            }
        } else if (isInsert && c.requiredOnInsert()) {
            problems << QStringLiteral("%1: is required, but it was not given")
                            .arg(QLatin1String(c.fieldName));
        }
    });
    return problems;
}

template <ChangeSet C>
void validateOrThrow(const C& changes, bool isInsert) {
    const QStringList problems = validationProblems(changes, isInsert);
    // All problems go into one message, such as ProductsCompanion refused: name: must not be null;
    // id: is required, but it was not given.
    if (!problems.isEmpty())
        throw DataError(QLatin1String(C::table().companionName) + QStringLiteral(" refused: ") +
                        problems.join(QStringLiteral("; ")));
}

// "Product(id: ..., name: ...)", secrets redacted.
template <RowRecord Row>
QString rowText(const Row& row) {
    const TableInfo& table = Row::table();
    QString out = QLatin1String(table.rowName) + QLatin1Char('(');
    visitFields(row, [&](int i, const auto& field) {
        const ColumnInfo& c = table.columns[static_cast<std::size_t>(i)];
        if (i > 0) out += QStringLiteral(", ");
        out += QLatin1String(c.fieldName) + QStringLiteral(": ");
        // A secret column shows <redacted> instead of its value.
        out += c.secret ? QStringLiteral("<redacted>") : codec::plainText(field);
    });
    return out + QLatin1Char(')');
}

template <RowRecord Row>
nlohmann::ordered_json rowJson(const Row& row) {
    const TableInfo& table = Row::table();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    visitFields(row, [&](int i, const auto& field) {
        const ColumnInfo& c = table.columns[static_cast<std::size_t>(i)];
        out[c.fieldName] =
            c.secret ? nlohmann::ordered_json("<redacted>") : codec::jsonValue(field);
    });
    return out;
}

template <ChangeSet C>
QString changeSetText(const C& changes) {
    const TableInfo& table = C::table();
    QString out = QLatin1String(table.companionName) + QLatin1Char('(');
    auto slotText = [](const auto& slot, bool secret) {
        // An absent slot prints as Value.absent(), and a present one as Value(...).
        if (!slot.isPresent()) return QStringLiteral("Value.absent()");
        return QStringLiteral("Value(%1)")
            .arg(secret ? QStringLiteral("<redacted>") : codec::plainText(slot.value()));
    };
    visitSlots(changes, [&](int i, const auto& slot) {
        const ColumnInfo& c = table.columns[static_cast<std::size_t>(i)];
        out += QLatin1String(c.fieldName) + QStringLiteral(": ") + slotText(slot, c.secret) +
               QStringLiteral(", ");
    });
    // The rowid always comes last and is never redacted.
    return out + QStringLiteral("rowid: ") + slotText(changes.rowid, false) + QLatin1Char(')');
}

}  // namespace quillo
