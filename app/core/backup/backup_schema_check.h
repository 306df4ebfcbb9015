#pragma once

namespace quillo {

class Conn;

// The whole schema of a backup's database against the one the till itself creates: every row of
// sqlite_master (tables, indexes, triggers, views) and the columns of every table as
// table_xinfo gives them. Names alone are not enough: a foreign constraint, a unique index or a
// hidden generated column under the till's own names would pass and then break every sale.
class BackupSchemaCheck {
public:
    // Throws FormatError naming the first object that is not the till's own, for example
    // "This backup's table "sale_payments" is not the till's own.". An index the till makes
    // whenever it opens the store may be missing: the open makes it.
    static void requireTillSchema(Conn& snapshot);
};

}  // namespace quillo
