#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

typedef struct zip zip_t;

namespace quillo {

// The ZIP container of a workbook, opened in memory. Workbooks come from outside, so no part
// is expanded beyond kMaxPartBytes whatever its headers claim, and a directory of more than
// kMaxEntries entries is refused before it is read. Every failure is a FormatError.
class XlsxPackage {
public:
    static constexpr qint64 kMaxPartBytes = qint64(64) * 1024 * 1024;
    // A workbook of the reader's most sheets, each with its relationships, holds a few thousand
    // entries; a price list, a dozen. Opening a directory takes time and memory for every entry
    // and cannot be stopped midway: one of 700,000 empty entries, which fits in the import's
    // file cap, took seconds and 200 MiB. Each part looked up is also searched for among them.
    static constexpr qsizetype kMaxEntries = 8'192;

    explicit XlsxPackage(QByteArray bytes);
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage&) = delete;
    XlsxPackage& operator=(const XlsxPackage&) = delete;

    // The part's bytes; none when the package has no such part. Names are compared regardless
    // of letter case, as the package format asks; a leading "/" is ignored, and a part stored
    // with "\" between its folders is found too.
    std::optional<QByteArray> part(const QString& name) const;

private:
    QByteArray bytes_;  // libzip reads from this buffer for the package's whole life
    zip_t* zip_ = nullptr;
};

}  // namespace quillo
