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
// booleans as TRUE or FALSE. Workbooks come from outside, and a preview must end within seconds
// and a few hundred MiB, and stop within a second of a quit, whatever the file: every part is
// read through one bounded path, which looks at the quit before each piece of XML it reads and
// holds the limits below. Past one, the file is refused. So is any XML part with a document type
// declaration, whose entities could expand without bound, and any part in an encoding other than
// UTF-8 or UTF-16, or whose declaration names its encoding twice: the attributes are counted
// before the XML parser sees them, in the encoding it decodes. Every failure is a FormatError.
class XlsxWorkbookReader {
public:
    // The reader's limits, each far past what a price list or any real workbook uses. The ZIP
    // container holds more, with their reasons: XlsxPackage::kMaxPartBytes, the most one part
    // expands to, and on its directory XlsxPackage::kMaxEntries and kMaxDirectoryBytes.

    // The XML of every part read, all told: each part may take XlsxPackage::kMaxPartBytes, and
    // the file as a whole is bounded here. A price list of the import's 100,000 rows takes about
    // 40 MB (eight columns, long names, every text inline; Excel's own attributes add a few
    // more); the same rows naming shared strings that fill a part take 93 MiB, and still read.
    // The cheapest markup to read, empty elements, takes 3 to 6 s for 64 MiB; a part that would
    // pass the budget is refused before it is read, so at most 96 MiB of it is.
    static constexpr qsizetype kMaxXmlBytes = qsizetype(96) << 20;
    // The sheets the workbook part may list, a sheet listed again counted again, and the
    // relationships one relationship part may list. A price list needs one sheet, and Excel
    // starts a new workbook with at most 255; a workbook's other parts (styles, theme, shared
    // strings, links) add a few relationships to one a sheet.
    static constexpr int kMaxSheets = 1'024;
    static constexpr int kMaxRelationships = 4 * kMaxSheets;
    // The longest XML declaration: it holds a version, an encoding and a standalone flag.
    static constexpr qsizetype kMaxDeclarationChars = 1'024;
    // Elements within elements: a real part nests under ten levels.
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
    // The largest sheet the format can describe.
    static constexpr qint64 kMaxRows = 1'048'576;
    static constexpr qint64 kMaxColumns = 16'384;
    // Well past the cells a sheet the import reads can fill: its header and
    // CsvTableReader::kMaxDataRows rows of eight columns, 800,008 in all. Rows past those are
    // refused, and cells longer than a CSV file's CsvTableReader::kMaxCellChars.
    static constexpr qsizetype kMaxSharedStrings = 2'000'000;
    // The longest number a price list holds: a GS1-128 barcode's 48 characters; prices and
    // quantities are shorter still.
    static constexpr qsizetype kMaxNumberChars = 48;

    // The message of a refusal that names no limit of its own.
    static QString unreadableText();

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
    // The XML read so far, against kMaxXmlBytes; each sheet read adds to it.
    mutable qsizetype xmlBytesRead_ = 0;
};

}  // namespace quillo
