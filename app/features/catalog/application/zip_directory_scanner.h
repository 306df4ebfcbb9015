#pragma once

#include "features/catalog/application/zip_record_fields.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillo {

// The directory of a workbook's ZIP container, read by our own code: libzip is only ever given
// one entry at a time (ZipEntryArchive). Its open of the whole file cannot be stopped midway, and
// its work is not bounded by the file's size alone: it reads the directory again for every end
// record it finds near the file's end and then compares each entry with its local header, sets up
// as many entries as each end record claims, allocates every extra field of every entry, and
// spends microseconds on each entry however small, so that 65,536 entries took it a third of a
// second. Here the end of the file is searched as libzip searches it, and the one directory found
// is walked once, in time and memory linear in its size. A file is refused when more than one end
// record there leads to a directory with entries, or none leads to any directory, and when the
// directory passes a cap on its bytes or its entries. A record of an empty directory, as an empty
// ZIP stored among the parts holds, gives way to one with entries.
class ZipDirectoryScanner {
public:
    // libzip looks for end records in the last bytes that a comment of the longest length leaves
    // room for, and for a ZIP64 locator before them.
    static constexpr qint64 kSearchedBytes =
        65'535 + zip_record::kEndLength + zip_record::kLocatorLength;

    struct Limits {
        qsizetype maxEntries = 0;
        qint64 maxDirectoryBytes = 0;
    };

    enum class Verdict { Bounded, Unreadable, TooLarge };

    struct Entry {
        qint64 at = 0;  // where its directory record begins in the file
        // Its name as libzip gives it: UTF-8 where the entry says so or the bytes are valid
        // UTF-8, else code page 437; an Info-ZIP Unicode path in valid UTF-8 written for the
        // same name wins.
        QString name;
    };

    struct Result {
        Verdict verdict = Verdict::Unreadable;
        QString detail;  // why, for the log
        std::vector<Entry> entries;
    };

    static Result scan(QByteArrayView bytes, const Limits& limits);
};

}  // namespace quillo
