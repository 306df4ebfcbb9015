#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace quillo {

// A value as SQLite holds it.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

// The five column types of the store and their program-side types.
enum class ColumnKind { Text, Integer, Real, Flag, DateTime };

template <ColumnKind K>
struct KindTypeOf;
template <>
struct KindTypeOf<ColumnKind::Text> {
    using type = QString;
};
template <>
struct KindTypeOf<ColumnKind::Integer> {
    using type = qint64;
};
template <>
struct KindTypeOf<ColumnKind::Real> {
    using type = double;
};
template <>
struct KindTypeOf<ColumnKind::Flag> {
    using type = bool;
};
template <>
struct KindTypeOf<ColumnKind::DateTime> {
    using type = QDateTime;
};

template <ColumnKind K, bool Nullable>
using FieldType = std::conditional_t<Nullable, std::optional<typename KindTypeOf<K>::type>,
                                     typename KindTypeOf<K>::type>;

// Date-times are stored as whole Unix seconds (any fraction dropped) and read back as local time.
inline qint64 toStoredSeconds(const QDateTime& t) {
    const qint64 ms = t.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
inline QDateTime fromStoredSeconds(qint64 s) {
    return QDateTime::fromSecsSinceEpoch(s);
}

inline SqlValue toSqlValue(const QString& v) {
    return v;
}
inline SqlValue toSqlValue(qint64 v) {
    return v;
}
inline SqlValue toSqlValue(double v) {
    return v;
}
inline SqlValue toSqlValue(bool v) {
    return qint64{v ? 1 : 0};
}
inline SqlValue toSqlValue(const QDateTime& v) {
    return toStoredSeconds(v);
}
inline SqlValue toSqlValue(const QByteArray& v) {
    return v;
}
template <typename T>
SqlValue toSqlValue(const std::optional<T>& v) {
    return v ? toSqlValue(*v) : SqlValue{};
}

// A bound parameter of hand-written SQL; every value reaches SQLite this way, never as SQL text.
class SqlParam {
public:
    SqlParam(std::nullopt_t) {}
    SqlParam(int v) : value_(qint64{v}) {}
    SqlParam(long v) : value_(qint64{v}) {}
    SqlParam(long long v) : value_(qint64{v}) {}
    SqlParam(double v) : value_(v) {}
    SqlParam(bool v) : value_(qint64{v ? 1 : 0}) {}
    SqlParam(const QString& v) : value_(v) {}
    SqlParam(const char* v) : value_(QString::fromUtf8(v)) {}
    SqlParam(const QByteArray& v) : value_(v) {}
    SqlParam(const QDateTime& v) : value_(toStoredSeconds(v)) {}
    SqlParam(SqlValue v) : value_(std::move(v)) {}
    template <typename T>
    SqlParam(const std::optional<T>& v) : value_(toSqlValue(v)) {}
    const SqlValue& value() const { return value_; }

private:
    SqlValue value_;
};
using SqlParams = std::vector<SqlParam>;

// A change-set slot: absent, or present with a value (which may be null for a nullable column).
template <typename T>
class Slot {
public:
    Slot() = default;
    template <typename U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Slot>)
        Slot(U&& value)
        : value_(std::forward<U>(value)), present_(true) {}

    static Slot absent() { return Slot(); }
    bool isPresent() const { return present_; }
    const T& value() const { return value_; }
    bool operator==(const Slot&) const = default;

private:
    T value_{};
    bool present_ = false;
};

}  // namespace quillo
