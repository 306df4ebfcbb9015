#pragma once

// Row records and change sets of every table, expanded from the schema description.

#include "core/database/sql_value.h"
#include "core/database/table_info.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <type_traits>

namespace quillo {

// Arguments of a change set's `insert` constructor, derived from each column's insert role in
// the schema description: required columns as Required<T>, optional ones as Slot<T>.
template <typename Companion>
struct InsertArgs;

// A required insert argument: it has no default, so leaving it out of a designated
// initializer does not compile.
template <typename T>
struct Required {
    template <typename U>
    requires std::is_constructible_v<T, U&&> Required(U&& v) : value(std::forward<U>(v)) {}
    T value;
};

#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    struct Row;                                       \
    struct Comp;
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...)
#define QUILLO_END_TABLE(Row, Comp)
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

// Row records: immutable values, one field per column.
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    struct Row {                                      \
        using CompanionType = Comp;                   \
        static const TableInfo& table();
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...) \
    FieldType<ColumnKind::Kind, nullable> field{};
#define QUILLO_END_TABLE(Row, Comp)              \
    bool operator==(const Row&) const = default; \
    QString toString() const;                    \
    nlohmann::ordered_json toJson() const;       \
    }                                            \
    ;
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

// Change sets: one slot per column plus the implicit rowid.
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    struct Comp {                                     \
        using RowType = Row;                          \
        static const TableInfo& table();              \
        static Comp insert(const InsertArgs<Comp>& args);
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...) \
    Slot<FieldType<ColumnKind::Kind, nullable>> field;
#define QUILLO_END_TABLE(Row, Comp)               \
    Slot<qint64> rowid;                           \
    bool operator==(const Comp&) const = default; \
    QString toString() const;                     \
    }                                             \
    ;
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

// Insert arguments, in column order so that designated initializers follow it:
//   ProductsCompanion::insert({.id = id, .name = name, .costPriceKobo = 100, ...})
#define QUILLO_INSERT_ARG_Req(kind, nullable, field) Required<FieldType<kind, nullable>> field;
#define QUILLO_INSERT_ARG_Opt(kind, nullable, field) Slot<FieldType<kind, nullable>> field{};
#define QUILLO_INSERT_ARG_Omit(kind, nullable, field)
#define QUILLO_INSERT_ARG_Fixed(kind, nullable, field)
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since) \
    template <>                                       \
    struct InsertArgs<Comp> {
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, role, ...) \
    QUILLO_INSERT_ARG_##role(ColumnKind::Kind, nullable, field)
#define QUILLO_END_TABLE(Row, Comp) \
    }                               \
    ;
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE
#undef QUILLO_INSERT_ARG_Req
#undef QUILLO_INSERT_ARG_Opt
#undef QUILLO_INSERT_ARG_Omit
#undef QUILLO_INSERT_ARG_Fixed

// visitFields(row, f) calls f(columnIndex, field) for every column in declared order;
// visitSlots(changeSet, f) does the same for the slots (rowid excluded).
#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since)    \
    template <typename R, typename F>                    \
    requires std::is_same_v<std::remove_const_t<R>, Row> \
    void visitFields(R& r, F&& f) {                      \
        int i_ = 0;
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...) \
    f(i_++, r.field);
#define QUILLO_END_TABLE(Row, Comp) \
    (void)i_;                       \
    }
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

#define QUILLO_TABLE(Row, Comp, Cls, sql, acc, since)     \
    template <typename C, typename F>                     \
    requires std::is_same_v<std::remove_const_t<C>, Comp> \
    void visitSlots(C& c, F&& f) {                        \
        int i_ = 0;
#define QUILLO_COLUMN(Row, field, sql, Kind, nullable, def, constraint, since, ...) \
    f(i_++, c.field);
#define QUILLO_END_TABLE(Row, Comp) \
    (void)i_;                       \
    }
#include "core/database/schema.def"
#undef QUILLO_TABLE
#undef QUILLO_COLUMN
#undef QUILLO_END_TABLE

template <typename T>
concept RowRecord = requires {
    typename T::CompanionType;
};
template <typename T>
concept ChangeSet = requires {
    typename T::RowType;
};

// A new promotion is written from its row record rather than a change set: every field is
// present except the optional ones that are null, which are left out so their columns take
// their default. Conn::insert(promotion) writes it.
PromotionsCompanion insertable(const Promotion& promotion);

}  // namespace quillo

#include "core/database/row_codec.h"
