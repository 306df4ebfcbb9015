#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace quillo {

// A ZIP archive of stored (uncompressed) entries, the backup file's container. Written and read
// here rather than through a general ZIP library because the backup format fixes header fields
// and refuses archives on local-header facts that such libraries do not expose.
class StoredZip {
public:
    // One entry as its central-directory record and its local header describe it.
    struct Entry {
        QString name;
        quint16 versionMadeBy = 0;
        quint16 flags = 0;   // central directory
        quint16 method = 0;  // central directory
        quint16 localFlags = 0;
        quint16 localMethod = 0;
        quint32 crc32 = 0;
        quint32 compressedSize = 0;
        quint32 uncompressedSize = 0;
        quint32 externalAttributes = 0;
        qint64 dataOffset = 0;  // first byte of the entry's data in the archive
    };

    // Every entry stored, in the given order, with UTF-8 names and `modified` as DOS time (UTC).
    static QByteArray write(const std::vector<std::pair<QString, QByteArray>>& entries,
                            const QDateTime& modified);

    // The length write() gives for these entries, known before any byte is copied.
    static qint64 archiveSize(const std::vector<std::pair<QString, QByteArray>>& entries);

    // Whether the file at `path` opens with an entry's local header and ends with an end record
    // (no comment) whose central directory ends where the record begins: a written archive, not
    // an empty or cut-short one. Reads the head and the tail only.
    static bool looksWhole(const QString& path);

    // The central directory with each entry's local header, checked for consistency before any
    // data is touched. Throws FormatError on anything malformed.
    static std::vector<Entry> readDirectory(const QByteArray& archive);

    // The entry's bytes, verified against the recorded CRC-32. Throws FormatError on a mismatch.
    static QByteArray extract(const QByteArray& archive, const Entry& entry);
};

}  // namespace quillo
