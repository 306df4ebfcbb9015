/*
 * Classifies a path with lstat, so a link itself is examined; any lstat failure, not only absence,
 * yields Missing.
 */
#include "core/platform/entry_type.h"

#include <QFile>

#include <sys/stat.h>

namespace quillo {

EntryType entryTypeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return EntryType::Missing;
    if (S_ISREG(info.st_mode)) return EntryType::File;
    if (S_ISDIR(info.st_mode)) return EntryType::Folder;
    return EntryType::Other;
}

}  // namespace quillo
