#pragma once

#include "features/catalog/domain/catalog_import_preview.h"
#include "features/catalog/domain/csv_table.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>

#include <stop_token>

namespace quillo {

class ProductRepository;

// The catalogue import's checks and writes. A file becomes a preview in which every refused row
// shows with all of its problems; only a preview without any refused row is imported, one
// product at a time through the product repository.
class CatalogCsvImportService {
public:
    // The longest price, quantity or barcode cell a row may hold: a GS1-128 barcode's 48
    // characters. A longer one is that row's problem.
    static constexpr qsizetype kMaxShortCellChars = 48;

    explicit CatalogCsvImportService(ProductRepository& products);

    // Parses the text (FormatError for a file that is not a table) and checks its rows.
    CatalogImportPreview preview(const QString& text) const;
    // The same for a file's bytes, read as strict UTF-8 a piece at a time and keeping only the
    // columns the checks read. Throws FormatError for bytes that are not UTF-8, as preview does,
    // and once `stop` is requested.
    CatalogImportPreview previewUtf8(const QByteArray& bytes, std::stop_token stop = {}) const;
    // Never fails for bad cells: they become issues. Throws FormatError once `stop` is requested.
    CatalogImportPreview previewTable(const CsvTable& table, std::stop_token stop = {}) const;

    // The number of products created. Refuses a preview with issues, then any barcode the
    // catalogue already holds, before writing anything. Each product is its own transaction, so
    // a failing row keeps the products created before it.
    QCoro::Task<int> import(CatalogImportPreview preview);

    // The header line and one sample row, each ending with a line feed.
    static QString templateCsv();
    // The template's cells: the column names, then the sample row.
    static QStringList templateHeaders();
    static QStringList templateSample();

private:
    ProductRepository& products_;
};

}  // namespace quillo
