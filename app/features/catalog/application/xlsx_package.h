#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

typedef struct zip zip_t;

namespace quillo {

// The ZIP container of a workbook, opened in memory. Workbooks come from outside, so libzip is
// given the file only once ZipDirectoryScanner has found its open bounded by the caps below,
// and no part is expanded beyond kMaxPartBytes whatever its headers claim. Past a cap the file
// is refused with "The workbook is too large to read."; every other failure is the reader's
// "not a readable Excel workbook". Every failure is a FormatError.
class XlsxPackage {
public:
    static constexpr qint64 kMaxPartBytes = qint64(64) * 1024 * 1024;
    // A price list with a small picture beside each of its products holds an entry for every
    // picture; XlsxWriter writes 8,200 products as 8,200 entries and more. Opening 65,536
    // entries takes libzip under 0.2 s and a few dozen MiB.
    static constexpr qsizetype kMaxEntries = 65'536;
    // The directory's bytes: 65,536 entries with a workbook's names and fields take about 5 MiB.
    // libzip keeps every name, and each is indexed here.
    static constexpr qint64 kMaxDirectoryBytes = qint64(16) << 20;
    // Writers add a few extra fields to an entry (times, owners, ZIP64 sizes); libzip allocates
    // every one.
    static constexpr qsizetype kMaxExtraFields = 8 * kMaxEntries;

    explicit XlsxPackage(QByteArray bytes);
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage&) = delete;
    XlsxPackage& operator=(const XlsxPackage&) = delete;

    // The part's bytes; none when the package has no such part. Names are compared regardless
    // of letter case, as the package format asks; a leading "/" is ignored, and "\" reads as
    // "/", so parts stored or named with "\" between their folders are found too.
    std::optional<QByteArray> part(const QString& name) const;

private:
    static QString key(const QString& name);

    QByteArray bytes_;  // libzip reads from this buffer for the package's whole life
    zip_t* zip_ = nullptr;
    // Every entry's index under its key, built once at the open: a lookup then costs the same
    // however many entries the package holds. The first of entries with one key wins.
    QHash<QString, quint64> index_;
};

}  // namespace quillo
