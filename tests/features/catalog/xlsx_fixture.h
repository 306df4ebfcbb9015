/*
 * Builds workbook packages in memory for the catalog tests. writeWorkbook drives libxlsxwriter
 * from XlsxSheet and XlsxCell descriptions. handmadeWorkbook assembles a minimal package around
 * worksheet XML that the caller wrote, often wrapped by sheetXml and sharedStringsXml. Both write
 * a file into a TempFolder, read it back, and return empty bytes when any step fails, so callers
 * test for emptiness instead of catching errors.
 */
#pragma once

#include "support/temp_folder.h"

#include <xlsxwriter.h>
#include <zip.h>
#include <QFile>

#include <utility>
#include <vector>

namespace quillo::test {

// One cell of a workbook written for a test; rows and columns count from 0 as the writer does.
struct XlsxCell {
    // Kind picks which worksheet_write_* call writeWorkbook makes for the cell.
    enum class Kind { Text, Number, Boolean, FormulaText, RichText };
    lxw_row_t row = 0;
    lxw_col_t column = 0;
    Kind kind = Kind::Text;
    QString text;  // rich text: runs split at "|"
    // Boolean cells also take their value from here, truncated to int before it is written.
    double number = 0;
};

inline XlsxCell textCell(lxw_row_t row, lxw_col_t column, QString text) {
    return {row, column, XlsxCell::Kind::Text, std::move(text), 0};
}
inline XlsxCell numberCell(lxw_row_t row, lxw_col_t column, double number) {
    return {row, column, XlsxCell::Kind::Number, {}, number};
}

// The cells of one row, as text, from column A.
inline std::vector<XlsxCell> textRow(lxw_row_t row, const QStringList& texts) {
    std::vector<XlsxCell> cells;
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (!texts.at(i).isEmpty()) cells.push_back(textCell(row, lxw_col_t(i), texts.at(i)));
    return cells;
}

struct XlsxSheet {
    QString name;
    std::vector<XlsxCell> cells;
};

// A workbook written with libxlsxwriter, empty when it could not be written. Inline strings are
// what its constant-memory mode writes; otherwise texts are shared strings. Also used by the
// benchmarks, so it reports failure by value rather than through the test framework.
inline QByteArray writeWorkbook(const std::vector<XlsxSheet>& sheets, bool inlineStrings = false) {
    // The folder must outlive the file written inside it; the file is read back before the folder
    // goes out of scope at return.
    TempFolder folder;
    const QByteArray path = folder.file(QStringLiteral("fixture.xlsx")).toUtf8();
    // Kept as a named array because options.tmpdir holds a pointer into it, which must stay valid
    // until workbook_close.
    QByteArray scratch = folder.path().toUtf8();
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = scratch.data();
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    for (const XlsxSheet& spec : sheets) {
        const QByteArray name = spec.name.toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
        for (const XlsxCell& cell : spec.cells) {
            const QByteArray text = cell.text.toUtf8();
            switch (cell.kind) {
                case XlsxCell::Kind::Text:
                    worksheet_write_string(sheet, cell.row, cell.column, text.constData(), nullptr);
                    break;
                case XlsxCell::Kind::Number:
                    worksheet_write_number(sheet, cell.row, cell.column, cell.number, nullptr);
                    break;
                case XlsxCell::Kind::Boolean:
                    worksheet_write_boolean(sheet, cell.row, cell.column, int(cell.number),
                                            nullptr);
                    break;
                case XlsxCell::Kind::FormulaText:
                    // Every FormulaText cell gets this same formula; only the stored result, taken
                    // from cell.text, differs from cell to cell.
                    worksheet_write_formula_str(sheet, cell.row, cell.column, "=\"Peak\"&\" Milk\"",
                                                nullptr, text.constData());
                    break;
                case XlsxCell::Kind::RichText: {
                    // parts owns the UTF-8 bytes that each run points into, so it must outlive the
                    // write call. runs is sized once, so the &runs[i] pointers gathered in list
                    // never move.
                    std::vector<QByteArray> parts;
                    for (const QString& part : cell.text.split(u'|'))
                        parts.push_back(part.toUtf8());
                    std::vector<lxw_rich_string_tuple> runs(parts.size());
                    std::vector<lxw_rich_string_tuple*> list;
                    for (std::size_t i = 0; i < parts.size(); ++i) {
                        // A null format writes each run in the default format.
                        runs[i] = {nullptr, const_cast<char*>(parts[i].constData())};
                        list.push_back(&runs[i]);
                    }
                    // libxlsxwriter reads the run list up to this null entry.
                    list.push_back(nullptr);
                    worksheet_write_rich_string(sheet, cell.row, cell.column, list.data(), nullptr);
                    break;
                }
            }
        }
    }
    // The file is only written when the workbook is closed, so a failed close means there is
    // nothing to read back.
    if (workbook_close(workbook) != LXW_NO_ERROR) return {};
    QFile written(QString::fromUtf8(path));
    if (!written.open(QIODevice::ReadOnly)) return {};
    return written.readAll();
}

// A ZIP package of the given parts, deflated, written with libzip; empty when it could not be.
inline QByteArray zipParts(const std::vector<std::pair<QString, QByteArray>>& parts) {
    TempFolder folder;
    const QByteArray path = folder.file(QStringLiteral("package.zip")).toUtf8();
    int error = 0;
    zip_t* zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return {};
    for (const auto& [name, bytes] : parts) {
        zip_source_t* source =
            zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused is still ours to free, and the unfinished archive
            // is discarded along with it.
            zip_source_free(source);
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so it is discarded here to release it.
        zip_discard(zip);
        return {};
    }
    QFile written(QString::fromUtf8(path));
    if (!written.open(QIODevice::ReadOnly)) return {};
    return written.readAll();
}

// A hand-made workbook with one worksheet whose XML is given, and a shared-strings part when
// its XML is given.
inline QByteArray handmadeWorkbook(const QByteArray& sheetXml,
                                   const QByteArray& workbookXml = QByteArray(),
                                   const QByteArray& sharedStrings = QByteArray()) {
    // The default workbook names one sheet, Prices, under rId1. The workbook relationships below
    // point rId1 at worksheets/sheet1.xml, so a workbookXml that is given must refer to its sheet
    // as rId1 to reach the given sheet.
    const QByteArray workbook =
        workbookXml.isEmpty()
            ? QByteArray(
                  "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
                  "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
                  "officeDocument/2006/relationships\"><sheets><sheet name=\"Prices\" "
                  "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
            : workbookXml;
    // The rId2 relationship and the sharedStrings.xml part are added together, so an empty
    // sharedStrings argument leaves a package that has neither.
    const QByteArray sharedStringsRelationship =
        sharedStrings.isEmpty()
            ? QByteArray()
            : QByteArray(
                  "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
                  "officeDocument/2006/relationships/sharedStrings\" "
                  "Target=\"sharedStrings.xml\"/>");
    // The content-types part is an empty Types element; these tests need only the part to be
    // present.
    std::vector<std::pair<QString, QByteArray>> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "content-types\"/>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
         "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
         "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/workbook.xml", workbook},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
         "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
         "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
             sharedStringsRelationship + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    // The shared-strings part is stored last, after the worksheet.
    if (!sharedStrings.isEmpty()) parts.emplace_back("xl/sharedStrings.xml", sharedStrings);
    return zipParts(parts);
}

// A shared-strings part holding the given texts, in order.
inline QByteArray sharedStringsXml(const QList<QByteArray>& texts) {
    QByteArray xml =
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\">";
    // Each text is inserted as raw XML, so a caller that wants the text a&b passes "a&amp;b", and
    // may pass runs or escapes inside it.
    for (const QByteArray& text : texts) xml += "<si><t>" + text + "</t></si>";
    return xml + "</sst>";
}

// A worksheet part around the given <sheetData> content.
inline QByteArray sheetXml(const QByteArray& sheetData) {
    // The content goes between the sheetData tags unchanged, and the worksheet carries no
    // dimension or other elements.
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
           "spreadsheetml/2006/main\"><sheetData>" +
           sheetData + "</sheetData></worksheet>";
}

}  // namespace quillo::test
