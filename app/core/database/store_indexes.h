#pragma once

#include <QStringList>

namespace quillo {

class Conn;

// Indexes on tables that grow with trade, where a measured read would otherwise scan the whole
// table. They are not part of the schema version: every open that creates or upgrades the file,
// or finds it current, makes any that are missing, so a file from an earlier build gets them too.
// Tables, columns and results stay exactly as the schema defines them.
class StoreIndexes {
public:
    // The statements, each "CREATE INDEX IF NOT EXISTS ...".
    static const QStringList& statements();
    // Runs every statement; inside the opening transaction.
    static void create(Conn& conn);
};

}  // namespace quillo
