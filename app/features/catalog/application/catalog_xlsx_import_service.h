#pragma once

#include "features/catalog/application/catalog_csv_import_service.h"

#include <QByteArray>

#include <stop_token>

namespace quillo {

// The catalogue import for Excel workbooks: the first worksheet with a value becomes the same
// table as a CSV file and goes through the same checks, so both kinds preview and import alike.
class CatalogXlsxImportService {
public:
    explicit CatalogXlsxImportService(const CatalogCsvImportService& csv);

    // Throws FormatError for a file that is not a readable workbook or has no populated sheet,
    // and once `stop` is requested.
    CatalogImportPreview preview(const QByteArray& bytes, std::stop_token stop = {}) const;
    // The sheet read as the import reads it: the rows as they stand in the sheet, none dropped
    // or trimmed, headers lower-cased; of the columns only those the checks read.
    static CsvTable readTable(const QByteArray& bytes, std::stop_token stop = {});

    // A workbook whose "Sheet1" holds the CSV template's cells, all as text. Throws StateError
    // when the writer gives nothing.
    static QByteArray templateBytes();

private:
    const CatalogCsvImportService& csv_;
};

}  // namespace quillo
