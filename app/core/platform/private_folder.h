#pragma once

#include <QString>

namespace quillo {

// Creates the folder and any missing parents, each new one readable only by its owner (0700),
// whatever the process's umask. When the folder itself exists, it is narrowed as
// restrictOwnFolder() does; existing parents are left as they are. Fails with a StateError
// naming the folder when one cannot be created, is not a folder or cannot be narrowed.
void createPrivateFolder(const QString& path);

// Takes group and other access away from a folder that this user owns (0755 becomes 0700). A
// folder of another owner, a link or a missing path is left alone. Returns 0, or the errno of
// the failed chmod.
int restrictOwnFolder(const QString& path);

// The same for a regular file of this user (0644 becomes 0600).
int restrictOwnFile(const QString& path);

}  // namespace quillo
