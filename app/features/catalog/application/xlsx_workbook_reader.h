#pragma once

#include "features/catalog/application/xlsx_package.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillo {

// Reads the cells of a workbook (.xlsx) as texts. Only what a price list needs: the worksheets
// in the workbook's order, shared, inline and formula strings, numbers in plain decimal form,
// booleans as TRUE or FALSE. Workbooks come from outside: any XML part with a document type
// declaration is refused, and a stray cell far out in a sheet costs only its own row. Every
// failure is a FormatError.
class XlsxWorkbookReader {
public:
    explicit XlsxWorkbookReader(QByteArray bytes);

    // Worksheets in the workbook's order (chart sheets are not counted).
    int sheetCount() const { return static_cast<int>(sheetParts_.size()); }

    // The sheet's rows from row 1 to the last row with a value; each row runs from column A to
    // its own last cell with a value, cells without a value read as empty texts. Empty when the
    // sheet holds no value.
    std::vector<QStringList> sheetRows(int index) const;

private:
    XlsxPackage package_;
    std::vector<QString> sheetParts_;
    QStringList sharedStrings_;
};

}  // namespace quillo
