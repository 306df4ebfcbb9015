#pragma once

#include <QByteArray>
#include <QString>

namespace quillo {

// The till's one durable write: the bytes go to the fixed sibling `path` + ".tmp", are forced to
// disk, renamed over `path`, and the folder is forced to disk so the new name survives a power
// cut. A crash leaves either the old file or the new one, never a torn one. The file is readable
// by its owner only from its creation on. Throws StateError.
void writeFileDurably(const QString& path, const QByteArray& bytes);

// Forces a file's content, or a folder's entries, to disk. Throws StateError.
void syncToDisk(const QString& path);

}  // namespace quillo
