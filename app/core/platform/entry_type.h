#pragma once

#include <QString>

namespace quillo {

// What a path names, symbolic links not followed: a dangling link is an Other, not Missing.
enum class EntryType { Missing, File, Folder, Other };

EntryType entryTypeOf(const QString& path);

}  // namespace quillo
