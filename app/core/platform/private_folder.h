#pragma once

#include <QString>

namespace quillo {

// Creates the folder and any missing parents, each new one readable only by its owner (0700),
// whatever the process's umask. Folders that exist are left as they are. Fails with a
// StateError naming the folder when one cannot be created or is not a folder.
void createPrivateFolder(const QString& path);

}  // namespace quillo
