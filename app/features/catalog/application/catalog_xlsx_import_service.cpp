/*
 * Turns a workbook's bytes into the same CsvTable the CSV import checks, and writes the import
 * template as a workbook. readTable takes the first sheet that yields rows for the template
 * columns, lower-cases its header row and keeps the rest as data. preview hands that table to the
 * CSV service's previewTable with the same stop token. templateBytes writes the template through
 * libxlsxwriter into a private temporary folder, then reads the file back.
 */
#include "features/catalog/application/catalog_xlsx_import_service.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/platform/private_temporary_folder.h"
#include "features/catalog/application/xlsx_workbook_reader.h"

#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillo {

CatalogXlsxImportService::CatalogXlsxImportService(const CatalogCsvImportService& csv)
    : csv_(csv) {}

CsvTable CatalogXlsxImportService::readTable(const QByteArray& bytes, std::stop_token stop) {
    const XlsxWorkbookReader reader(bytes, std::move(stop));
    const QStringList kept = CatalogCsvImportService::templateHeaders();
    std::vector<QStringList> rows;
    // The loop stops at the first sheet that gives any rows. If every sheet gives none, the
    // workbook is refused below.
    for (int i = 0; i < reader.sheetCount() && rows.empty(); ++i) rows = reader.sheetRows(i, kept);
    if (rows.empty()) throw FormatError(QStringLiteral("Workbook has no populated worksheets."));

    CsvTable table;
    for (const QString& header : rows.front()) table.headers.append(header.toLower());
    // Begins after the header row, so a sheet holding only headers gives a table with no rows.
    table.rows.assign(std::make_move_iterator(rows.begin() + 1),
                      std::make_move_iterator(rows.end()));
    return table;
}

CatalogImportPreview CatalogXlsxImportService::preview(const QByteArray& bytes,
                                                       std::stop_token stop) const {
    return csv_.previewTable(readTable(bytes, stop), stop);
}

QByteArray CatalogXlsxImportService::templateBytes() {
    // The writer only writes to a path: a folder no other user can plant files in.
    QTemporaryDir folder(
        QDir(privateTemporaryFolder()).filePath(QStringLiteral("template-XXXXXX")));
    if (!folder.isValid()) throw StateError(QStringLiteral("Unable to encode Excel template."));
    const QByteArray path = folder.filePath(QStringLiteral("template.xlsx")).toUtf8();
    // Must outlive the workbook, because options.tmpdir points into its buffer.
    QByteArray scratch = folder.path().toUtf8();
    lxw_workbook_options options{};
    options.tmpdir = scratch.data();
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook) throw StateError(QStringLiteral("Unable to encode Excel template."));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const QStringList lines[] = {CatalogCsvImportService::templateHeaders(),
                                 CatalogCsvImportService::templateSample()};
    // Row 0 holds the column names and row 1 the sample.
    for (lxw_row_t row = 0; row < 2; ++row) {
        for (qsizetype column = 0; column < lines[row].size(); ++column) {
            const QByteArray text = lines[row].at(column).toUtf8();
            worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), text.constData(),
                                   nullptr);
        }
    }
    const lxw_error closed = workbook_close(workbook);
    QFile written(QString::fromUtf8(path));
    QByteArray bytes;
    // A failed close or an unreadable file leaves the bytes empty, and the next check counts an
    // empty file as a failure too.
    if (closed == LXW_NO_ERROR && written.open(QIODevice::ReadOnly)) bytes = written.readAll();
    if (bytes.isEmpty()) {
        qCWarning(lcQuillo) << "Excel template not written:" << lxw_strerror(closed);
        throw StateError(QStringLiteral("Unable to encode Excel template."));
    }
    return bytes;
}

}  // namespace quillo
