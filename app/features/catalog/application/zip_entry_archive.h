#pragma once

#include <zip.h>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

namespace quillo {

// One entry of a ZIP file laid out as an archive of its own, for libzip to expand: the entry's
// local header and data where they stand in the file, then zeros, then a directory of that one
// entry and an end record, both written here. libzip then opens an archive of one entry however
// many the file holds, and the stretch it searches for an end record holds nothing but zeros and
// those two records. Nothing of the file is copied; the file must outlive the archive.
class ZipEntryArchive {
public:
    // The entry whose directory record begins at `entryAt`, as ZipDirectoryScanner listed it.
    ZipEntryArchive(QByteArrayView bytes, qint64 entryAt);

    // What its directory record gives, known even when the entry cannot be laid out.
    quint64 uncompressedSize() const { return uncompressedSize_; }
    // Empty when the entry is laid out; else what is wrong with it.
    const QString& problem() const { return problem_; }
    // The archive's pieces in order, for zip_source_buffer_fragment_create.
    std::array<zip_buffer_fragment_t, 3> fragments() const;

private:
    QByteArrayView head_;  // the local header and the data
    QByteArray records_;   // the directory of one entry and the end record
    quint64 uncompressedSize_ = 0;
    QString problem_;
};

}  // namespace quillo
