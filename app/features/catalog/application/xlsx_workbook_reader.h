#pragma once

#include "features/catalog/application/xlsx_package.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace quillo {

// Reads the cells of a workbook (.xlsx) as texts. Only what a price list needs: the worksheets
// in the workbook's order, shared, inline and formula strings, numbers in plain decimal form,
// booleans as TRUE or FALSE. Workbooks come from outside: any XML part with a document type
// declaration is refused, so are parts in an encoding other than UTF-8 or UTF-16, parts nested
// deeper than a sheet needs, start tags of more attributes or elements within more namespaces
// than any workbook uses, one XML token (a text, comment, processing instruction or CDATA
// section) far longer than any cell, rows past what a price list holds, more shared strings
// than cells it could fill, cells longer than a CSV file's and numbers longer than a price list
// uses. Every failure is a FormatError.
class XlsxWorkbookReader {
public:
    static constexpr int kMaxNesting = 32;
    // The most of a part the XML parser is given while one token stays unfinished. A cell's
    // 32,768 characters, even written as character references, take well under 1 MiB.
    static constexpr qsizetype kMaxTokenBytes = qsizetype(4) << 20;
    // The most attributes one start tag may hold, namespace declarations included, and the most
    // namespaces declared around one element. The XML parser compares each attribute of a tag
    // with every other and looks each name up among the namespaces in scope; a real tag holds at
    // most a few dozen, and a part of tags at these bounds still reads in a few seconds.
    static constexpr int kMaxAttributes = 128;
    static constexpr int kMaxNamespacesInScope = 128;
    static constexpr qsizetype kMaxSharedStrings = 2'000'000;
    // The longest number a price list holds: a GS1-128 barcode's 48 characters; prices and
    // quantities are shorter still.
    static constexpr qsizetype kMaxNumberChars = 48;

    // Reading ends with a FormatError once `stop` is requested.
    explicit XlsxWorkbookReader(QByteArray bytes, std::stop_token stop = {});

    // Worksheets in the workbook's order (chart sheets are not counted); a sheet listed more than
    // once counts once.
    int sheetCount() const { return static_cast<int>(sheetParts_.size()); }

    // The sheet's rows from row 1 to the last row with a value, at most the header and
    // CsvTableReader::kMaxDataRows more. Cells without a value, or with an empty one, read as
    // empty texts. With `keptHeaders` (lower-case), every row holds only the columns whose row-1
    // text, lower-cased, is one of them (the last column of a repeated name), in column order;
    // without, each row runs from column A to its own last cell with a value. Empty when the
    // sheet holds no value. A number longer than kMaxNumberChars is refused only in a column
    // returned: one kept, or any without `keptHeaders`.
    std::vector<QStringList> sheetRows(int index,
                                       const std::optional<QStringList>& keptHeaders = {}) const;

private:
    quint32 sharedBegin(std::size_t index) const;
    QString sharedString(std::size_t index) const;

    XlsxPackage package_;
    std::vector<QString> sheetParts_;
    // The shared strings one after another as UTF-8, and where each one ends: as texts of their
    // own, the cap's two million short strings took several times the room of their characters.
    // A string longer than any cell may be is not kept, only marked.
    QByteArray sharedText_;
    std::vector<quint32> sharedEnds_;
    std::vector<bool> sharedTooLong_;
    std::stop_token stop_;
};

}  // namespace quillo
