#pragma once

#include <QString>

namespace quillo {

enum class SupportFolderMode { PathOnly, CreateIfMissing };

// The per-user application-support folder: $XDG_DATA_HOME (~/.local/share when unset, empty or
// not absolute), then the company name, then the product name of the program's version block.
// Every store file lives there. Folders it creates are private to the user (0700). Fails with
// a StateError naming the folder when it cannot be created or is not a folder.
QString supportFolder(SupportFolderMode mode = SupportFolderMode::PathOnly);

}  // namespace quillo
