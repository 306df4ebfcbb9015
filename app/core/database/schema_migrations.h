#pragma once

namespace quillo {

class Conn;

// Creates every table of the registry, in registry order, on a new file.
void createSchema(Conn& conn);
// Brings a file of an older version up to the current schema. Runs inside the opening
// transaction; the caller writes the new version afterwards.
void upgradeSchema(Conn& conn, int fromVersion);
// Indexes that only make lookups on tables that grow with trade fast. They are not part of the
// versioned schema: every open makes any that are missing, so results never depend on them.
void createSpeedIndexes(Conn& conn);

}  // namespace quillo
