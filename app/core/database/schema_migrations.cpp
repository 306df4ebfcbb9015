#include "core/database/schema_migrations.h"

#include "core/database/conn.h"

namespace quillo {

void createSchema(Conn& conn) {
    for (const TableInfo* table : tableRegistry()) conn.executeScript(createTableSql(*table));
}

void upgradeSchema(Conn&, int fromVersion) {
    throw StateError(QStringLiteral("Store files of schema version %1 cannot be upgraded yet.")
                         .arg(fromVersion));
}

}  // namespace quillo
