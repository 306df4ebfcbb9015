#pragma once

#include "xlsx_fixture.h"

#include <QStringEncoder>

#include <utility>
#include <vector>

namespace quillo::test {

// Hand-made workbooks that test the reader's bounds on the file as a whole: its list of sheets,
// its relationships, and how much XML all its parts hold. Also used by the benchmarks, at full
// size.

// A sheet row of inline texts, from column A.
inline QByteArray inlineRow(const QList<QByteArray>& texts) {
    QByteArray row = "<row>";
    for (const QByteArray& text : texts)
        row += "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    return row + "</row>";
}

// A price list of one good product, its header and the row.
inline QByteArray onePriceSheet() {
    return sheetXml(inlineRow({"product_name", "category", "cost_price", "selling_price"}) +
                    inlineRow({"Rice 1kg", "Grains", "1", "2"}));
}

// `count` empty elements, as a padding that holds no value in any part: 4 bytes each, the
// cheapest markup to write and about the dearest to read.
inline QByteArray emptyElements(qsizetype count) {
    return QByteArray("<x/>").repeated(count);
}

inline QByteArray relationship(const QByteArray& id, const QByteArray& kind,
                               const QByteArray& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/" +
           "officeDocument/2006/relationships/" + kind + "\" Target=\"" + target + "\"/>";
}

inline QByteArray sheetEntry(int number, const QByteArray& id) {
    return "<sheet name=\"S" + QByteArray::number(number) + "\" sheetId=\"" +
           QByteArray::number(number) + "\" r:id=\"" + id + "\"/>";
}

// A workbook whose price list is its last sheet. Before it stand the sheet parts of
// `sheetsBefore`; each padding goes first in its part; `moreSheets` and `moreRelationships` are
// listed after the workbook's own.
struct BoundsWorkbook {
    std::vector<QByteArray> sheetsBefore;
    QByteArray priceList = onePriceSheet();
    QByteArray rootPadding;
    QByteArray workbookPadding;
    QByteArray relationshipPadding;
    QByteArray moreSheets;
    QByteArray moreRelationships;
    // Empty entries the package holds beside the workbook's own, which nothing names.
    int otherEntries = 0;

    QByteArray zipped() const {
        const QByteArray relationshipsOpen =
            "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
            "package/2006/relationships\">";
        QByteArray sheets;
        QByteArray listed;
        std::vector<std::pair<QString, QByteArray>> parts;
        const int count = int(sheetsBefore.size()) + 1;
        for (int i = 1; i <= count; ++i) {
            const QByteArray id = "rId" + QByteArray::number(i);
            const QByteArray target = "worksheets/sheet" + QByteArray::number(i) + ".xml";
            sheets += sheetEntry(i, id);
            listed += relationship(id, "worksheet", target);
            parts.emplace_back("xl/" + target,
                               i < count ? sheetsBefore[std::size_t(i - 1)] : priceList);
        }
        parts.emplace_back("_rels/.rels",
                           relationshipsOpen + rootPadding +
                               relationship("rId1", "officeDocument", "xl/workbook.xml") +
                               "</Relationships>");
        parts.emplace_back(
            "xl/workbook.xml",
            "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
            "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
            "officeDocument/2006/relationships\">" +
                workbookPadding + "<sheets>" + sheets + moreSheets + "</sheets></workbook>");
        parts.emplace_back("xl/_rels/workbook.xml.rels", relationshipsOpen + relationshipPadding +
                                                             listed + moreRelationships +
                                                             "</Relationships>");
        for (int i = 0; i < otherEntries; ++i)
            parts.emplace_back("other/" + QString::number(i, 36), QByteArray());
        return zipParts(parts);
    }
};

// The default workbook with one of its texts given.
inline BoundsWorkbook boundsWorkbook(QByteArray BoundsWorkbook::*field, QByteArray value) {
    BoundsWorkbook workbook;
    workbook.*field = std::move(value);
    return workbook;
}

// The price list in a package of `entries` entries in all.
inline BoundsWorkbook packageOfEntries(int entries) {
    BoundsWorkbook workbook;
    // The root and workbook relationships, the workbook part and the price list.
    workbook.otherEntries = entries - 4;
    return workbook;
}

// The price list after sheet parts without a value.
inline BoundsWorkbook afterSheets(std::vector<QByteArray> sheets) {
    BoundsWorkbook workbook;
    workbook.sheetsBefore = std::move(sheets);
    return workbook;
}

// `count` sheets listed after the price list, each with a relationship of its own to a part of
// its own that the package does not hold.
inline BoundsWorkbook manySheets(int count) {
    BoundsWorkbook workbook;
    for (int i = 0; i < count; ++i) {
        const QByteArray id = "s" + QByteArray::number(i);
        workbook.moreSheets += sheetEntry(i + 2, id);
        workbook.moreRelationships +=
            relationship(id, "worksheet", "worksheets/more" + QByteArray::number(i) + ".xml");
    }
    return workbook;
}

// `count` short relationships beside the workbook's own, none to a part it reads.
inline BoundsWorkbook manyRelationships(int count) {
    BoundsWorkbook workbook;
    for (int i = 0; i < count; ++i)
        workbook.moreRelationships +=
            "<Relationship Id=\"x" + QByteArray::number(i, 36) + "\" Type=\"t\" Target=\"t\"/>";
    return workbook;
}

// The price list written in IBM037 (EBCDIC) after a declaration that names UTF-8 first: the XML
// parser decodes in the last encoding named. Its header row's first tag holds `attributes`
// attributes.
inline QByteArray twiceDeclaredPriceList(int attributes) {
    QByteArray many;
    for (int i = 0; i < attributes; ++i) many += " a" + QByteArray::number(i) + "=\"u\"";
    QByteArray sheet = onePriceSheet();
    sheet.replace("<row>", "<row" + many + ">");
    sheet.replace("<?xml version=\"1.0\"?>", "");
    QStringEncoder ebcdic("IBM037");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"IBM037\"?>" +
           QByteArray(ebcdic(QString::fromUtf8(sheet)));
}

}  // namespace quillo::test
