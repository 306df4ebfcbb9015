#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace quillo {

// The ZIP container of a workbook, held in memory. Workbooks come from outside: the directory is
// read by ZipDirectoryScanner within the caps below, and libzip expands one part at a time from
// an archive of that part alone (ZipEntryArchive), never beyond kMaxPartBytes whatever its
// headers claim. Past a cap the file is refused with "The workbook is too large to read."; any
// other failure is the reader's "not a readable Excel workbook". Every failure is a FormatError.
class XlsxPackage {
public:
    static constexpr qint64 kMaxPartBytes = qint64(64) * 1024 * 1024;
    // A price list with a small picture beside each of its products holds an entry for every
    // picture: XlsxWriter writes 8,200 products with theirs as more than 8,200 entries.
    static constexpr qsizetype kMaxEntries = 65'536;
    // The directory's bytes: 65,536 entries with a workbook's names and fields take about 5 MiB.
    // Every name is kept, in the index.
    static constexpr qint64 kMaxDirectoryBytes = qint64(16) << 20;

    explicit XlsxPackage(QByteArray bytes);

    // The part's bytes; none when the package has no such part. Names are compared regardless
    // of letter case, as the package format asks; a leading "/" is ignored, and "\" reads as
    // "/", so parts stored or named with "\" between their folders are found too.
    std::optional<QByteArray> part(const QString& name) const;

private:
    static QString key(QString name);

    // Where an entry's directory record begins, and whether its name holds a "\".
    struct Located {
        qint64 at = 0;
        bool backslashed = false;
    };

    QByteArray bytes_;
    // Every entry under its key, built once when the package is opened: a lookup costs the same
    // however many entries it holds. Of entries with one key, the first named with "/" only
    // wins, else the first.
    QHash<QString, Located> index_;
};

}  // namespace quillo
