#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace quillo {

// The look a workbook's ZIP container gets before libzip opens it. libzip's open cannot be
// stopped midway, and its work is not bounded by the file's size alone: it reads the directory
// again for every end record it finds near the file's end and then compares each entry with its
// local header, sets up as many entries as each end record claims, and allocates every extra
// field of every entry. So the end of the file is read here the way libzip searches it, and the
// one directory it would read is walked once, in time and memory linear in its size. A file is
// refused when more than one end record there leads to a directory, or none does; when the end
// records together claim more entries than the cap; and when the directory passes a cap on its
// bytes, its entries or its extra fields.
class ZipDirectoryScanner {
public:
    struct Limits {
        qsizetype maxEntries = 0;
        qint64 maxDirectoryBytes = 0;
        qsizetype maxExtraFields = 0;
    };

    enum class Verdict { Bounded, Unreadable, TooLarge };

    struct Result {
        Verdict verdict = Verdict::Unreadable;
        QString detail;  // why, for the log
        qsizetype entries = 0;
    };

    static Result scan(QByteArrayView bytes, const Limits& limits);
};

}  // namespace quillo
