// Workbooks shaped as the spreadsheet programs and libraries that shops use write them: each
// cell must read as that program shows it.

#include "features/catalog/application/catalog_xlsx_import_service.h"

#include "catalog_test_support.h"
#include "features/catalog/application/xlsx_workbook_reader.h"
#include "support/print_qstring.h"
#include "xlsx_fixture.h"
#include "xlsx_import_fixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quillo;
using namespace quillo::test;

namespace {

QByteArray inlineTextCell(const QByteArray& at, const QByteArray& text) {
    return "<c r=\"" + at + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

QByteArray storedCell(const QByteArray& at, const QByteArray& stored) {
    return "<c r=\"" + at + "\"><v>" + stored + "</v></c>";
}

// Row 1 of a price list, with the columns in the order given.
QByteArray priceListHeader(const QList<QByteArray>& names) {
    QByteArray row = "<row r=\"1\">";
    for (qsizetype i = 0; i < names.size(); ++i)
        row += inlineTextCell(QByteArray(1, char('A' + i)) + "1", names.at(i));
    return row + "</row>";
}

class XlsxCellTextTest : public XlsxImportFixture {};

// Desktop Excel writes some typed prices in 17 digits, Gnumeric in more, and long barcodes as
// whole numbers past what a double holds exactly.
TEST_F(XlsxCellTextTest, PricesAndBarcodesReadAsTheSpreadsheetShowsThem) {
    const struct {
        const char* writer;
        QByteArray price;
        qint64 kobo;
        QByteArray barcode;
        QString barcodeText;
    } cases[] = {
        {"Excel", "10.199999999999999", 1020, "6151000003456", "6151000003456"},
        {"Excel", "0.55000000000000004", 55, "61510000034567", "61510000034567"},
        {"Excel", "570.20000000000005", 57020, "6.151000003457E12", "6151000003457"},
        {"Gnumeric", "164.699999999999999997", 16470, "61510000034567890123",
         "61510000034567890123"},
        {"a library", "4.5E2", 45000, "1.2345678901234567891E19", "12345678901234567891"},
        {"a library", "450.50", 45050, "9007199254740993", "9007199254740993"},
    };
    QByteArray data =
        priceListHeader({"product_name", "category", "cost_price", "selling_price", "barcode"});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QByteArray row = QByteArray::number(qulonglong(i) + 2);
        data += "<row r=\"" + row + "\">" + inlineTextCell("A" + row, "Item " + row) +
                inlineTextCell("B" + row, "Shop") + storedCell("C" + row, cases[i].price) +
                storedCell("D" + row, cases[i].price) + storedCell("E" + row, cases[i].barcode) +
                "</row>";
    }
    const QByteArray workbook = handmadeWorkbook(sheetXml(data));
    EXPECT_EQ(issuesOf(workbook), QStringList{});
    const CatalogImportPreview preview = xlsx.preview(workbook);
    ASSERT_EQ(preview.commands.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE((cases[i].writer + (" " + cases[i].price)).toStdString());
        EXPECT_EQ(preview.commands[i].costPriceKobo, cases[i].kobo);
        EXPECT_EQ(preview.commands[i].sellingPriceKobo, cases[i].kobo);
        EXPECT_EQ(preview.commands[i].barcode, cases[i].barcodeText);
    }
}

// Excel stores what a formula computes as its double in full; the sheet shows it with at most 15
// significant digits. A price list whose selling price is the cost times a markup is common.
TEST_F(XlsxCellTextTest, PricesThatFormulasComputeReadAsTheSpreadsheetShowsThem) {
    const struct {
        QByteArray cost;
        QByteArray formula;
        QByteArray stored;
        qint64 kobo;
    } cases[] = {
        {"10", "C2*1.1", "11.000000000000002", 1100},
        {"0.1", "C3*3", "0.30000000000000004", 30},
        {"2.6", "C4*1.15", "2.9899999999999998", 299},
        {"6.8", "C5*1.15", "7.819999999999999", 782},
        {"0.36", "C6*1.25", "0.44999999999999996", 45},
        {"1.2", "C7*1.5", "1.7999999999999998", 180},
        {"0.92", "C8*1.5", "1.3800000000000001", 138},
    };
    QByteArray data = priceListHeader({"product_name", "category", "cost_price", "selling_price"});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QByteArray row = QByteArray::number(qulonglong(i) + 2);
        data += "<row r=\"" + row + "\">" + inlineTextCell("A" + row, "Item " + row) +
                inlineTextCell("B" + row, "Shop") + storedCell("C" + row, cases[i].cost) +
                "<c r=\"D" + row + "\"><f>" + cases[i].formula + "</f><v>" + cases[i].stored +
                "</v></c></row>";
    }
    const QByteArray workbook = handmadeWorkbook(sheetXml(data));
    EXPECT_EQ(issuesOf(workbook), QStringList{});
    const CatalogImportPreview preview = xlsx.preview(workbook);
    ASSERT_EQ(preview.commands.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(preview.commands[i].sellingPriceKobo, cases[i].kobo) << cases[i].stored.data();
}

TEST_F(XlsxCellTextTest, ANumberReadsAsTheShortestPlainDecimalOfItsValue) {
    const struct {
        QByteArray stored;
        QString text;
    } cases[] = {
        {"0.1", "0.1"},
        // Rounded to the 15 significant digits the spreadsheet shows.
        {"2.0000000000000004", "2"},
        {"0.12345678901234567", "0.123456789012346"},
        {"-1234.5678901234567", "-1234.56789012346"},
        {"1.5E-20", "0.000000000000000000015"},
        {"-2.5E-1", "-0.25"},
        {"1E-3", "0.001"},
        {"6.02E+23", "602000000000000000000000"},
        {"0061", "61"},
        {"-0.0", "0"},
        {" 7 ", "7"},
    };
    QByteArray data;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        data += "<row>" + storedCell("A" + QByteArray::number(qulonglong(i) + 1), cases[i].stored) +
                "</row>";
    const std::vector<QStringList> rows =
        XlsxWorkbookReader(handmadeWorkbook(sheetXml(data))).sheetRows(0);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rows[i], QStringList{cases[i].text}) << cases[i].stored.toStdString();
}

// A text is what its <t> elements hold: Gnumeric and Access exports indent the elements of a
// string, Excel writes a carriage return and a literal "_x" as escapes.
TEST_F(XlsxCellTextTest, ATextIsWhatItsTElementsHoldWithEscapesDecoded) {
    const struct {
        const char* shape;
        QByteArray item;  // the inside of <is> or <si>
        QString text;
    } cases[] = {
        {"indented", "\n          <t>product_name</t>\n        ", "product_name"},
        {"indented runs", "\n <r><t>Peak </t></r>\n <r><rPr><b/></rPr><t>Milk</t></r>\n",
         "Peak Milk"},
        {"a phonetic run", "<t>Peak</t>\n<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh><phoneticPr/>",
         "Peak"},
        {"blanks inside <t>", "<t xml:space=\"preserve\">  Peak\n Milk </t>", "  Peak\n Milk "},
        {"a carriage return", "<t>One_x000D_\nTwo</t>", "One\r\nTwo"},
        {"a literal _x", "<t>_x005F_x0041_</t>", "_x0041_"},
        {"lower-case hex", "<t>caf_x00e9_ _x0041__x0042_C</t>", QStringLiteral("caf\u00E9 ABC")},
        {"a surrogate pair", "<t>_xD83C__xDF5E_ Bread</t>", QStringLiteral("\U0001F35E Bread")},
        {"a lone surrogate", "<t>_xD83C_!</t>", QStringLiteral("\uFFFD!")},
        {"an escape across a reference", "<t>_x00&#x34;1_</t>", "A"},
        {"an escape across runs", "<r><t>_x00</t></r><r><t>41_</t></r>", "_x0041_"},
        {"no escapes", "<t>_x12_ _x004G_ _X0041_ _x0041</t>", "_x12_ _x004G_ _X0041_ _x0041"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray inlineSheet =
            sheetXml("<row><c t=\"inlineStr\"><is>" + c.item + "</is></c></row>");
        EXPECT_EQ(XlsxWorkbookReader(handmadeWorkbook(inlineSheet)).sheetRows(0),
                  std::vector<QStringList>{{c.text}});
        const QByteArray strings =
            "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas."
            "openxmlformats.org/spreadsheetml/2006/main\">\n  <si>" +
            c.item + "</si>\n</sst>";
        const QByteArray sharedSheet = sheetXml("<row><c t=\"s\"><v>0</v></c></row>");
        EXPECT_EQ(XlsxWorkbookReader(handmadeWorkbook(sharedSheet, {}, strings)).sheetRows(0),
                  std::vector<QStringList>{{c.text}});
    }
    const QByteArray formula = sheetXml("<row><c t=\"str\"><f>A2</f><v>a_x000D_b</v></c></row>");
    EXPECT_EQ(XlsxWorkbookReader(handmadeWorkbook(formula)).sheetRows(0),
              std::vector<QStringList>{{"a\rb"}});
}

// openpyxl writes a formula it never calculated as <f>D2-C2</f><v></v>; some exports write a
// shared string cell with an empty value.
TEST_F(XlsxCellTextTest, AnEmptyValueIsACellWithoutAValue) {
    const QByteArray data =
        priceListHeader({"product_name", "category", "cost_price", "selling_price", "margin",
                         "opening_stock", "barcode", "is_taxable"}) +
        "<row r=\"2\">" + inlineTextCell("A2", "Peak Milk") + inlineTextCell("B2", "Dairy") +
        storedCell("C2", "100") + storedCell("D2", "150") +
        "<c r=\"E2\"><f>D2-C2</f><v></v></c><c r=\"F2\"><f>SUM(X2:X9)</f><v></v></c>"
        "<c r=\"G2\" t=\"s\"><v></v></c><c r=\"H2\" t=\"str\"><f>IF(1,\"\",\"\")</f><v></v></c>"
        "</row><row r=\"3\"><c r=\"A3\" t=\"b\"><v></v></c><c r=\"B3\"><f>1</f><v> </v></c>"
        "<c r=\"G3\" t=\"s\"><v/></c></row>";
    const QByteArray workbook = handmadeWorkbook(sheetXml(data), {}, sharedStringsXml({"x"}));
    EXPECT_EQ(issuesOf(workbook), QStringList{});
    const CatalogImportPreview preview = xlsx.preview(workbook);
    ASSERT_EQ(preview.commands.size(), 1u);
    EXPECT_EQ(preview.commands[0].openingStock, 0);
    EXPECT_EQ(preview.commands[0].barcode, QString());
    EXPECT_TRUE(preview.commands[0].isTaxable);
    // Row 3 holds no value, so the sheet ends at row 2.
    EXPECT_EQ(XlsxWorkbookReader(workbook).sheetRows(0).size(), 2u);
}

// Some writers store the parts of a package, or name them in relationships, with "\".
TEST_F(XlsxCellTextTest, PartsNamedWithBackslashesAreFound) {
    const QByteArray sheet =
        sheetXml(priceListHeader({"product_name", "category", "cost_price", "selling_price"}) +
                 "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c>" + inlineTextCell("B2", "Grains") +
                 storedCell("C2", "1") + storedCell("D2", "2") + "</row>");
    const QByteArray relationships =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
        "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships/worksheet\" Target=\"{sheet}\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/sharedStrings\" Target=\"|xl|sharedStrings.xml\"/></Relationships>";
    const QByteArray root =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
        "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships/officeDocument\" Target=\"xl|workbook.xml\"/>"
        "</Relationships>";
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships\"><sheets><sheet name=\"Prices\" sheetId=\"1\" r:id=\"rId1\"/>"
        "</sheets></workbook>";
    enum class Stored { WithSlashes, WithBackslashes, WithBoth };
    const struct {
        const char* shape;
        Stored stored;
        char separator;  // in the relationships' targets
        QByteArray sheetTarget;
    } cases[] = {
        {"stored with \\", Stored::WithBackslashes, '/', "worksheets/sheet1.xml"},
        {"stored with \\ and / in one name", Stored::WithBoth, '/', "worksheets/sheet1.xml"},
        {"named with \\", Stored::WithSlashes, '\\', "worksheets\\sheet1.xml"},
        {"both", Stored::WithBackslashes, '\\', "worksheets\\sheet1.xml"},
        // As in a web address, ".." stops at the package's root.
        {"named from above the root", Stored::WithSlashes, '/',
         "../../../xl/worksheets/sheet1.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto name = [&](QString path) {
            if (c.stored == Stored::WithBackslashes) return path.replace(u'/', u'\\');
            if (c.stored == Stored::WithBoth) return path.replace(path.indexOf(u'/'), 1, u'\\');
            return path;
        };
        const QByteArray targets =
            QByteArray(relationships).replace('|', c.separator).replace("{sheet}", c.sheetTarget);
        const QByteArray package = zipParts({
            {"[Content_Types].xml",
             "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/"
             "2006/content-types\"/>"},
            {name("_rels/.rels"), QByteArray(root).replace('|', c.separator)},
            {name("xl/workbook.xml"), workbook},
            {name("xl/_rels/workbook.xml.rels"), targets},
            {name("xl/worksheets/sheet1.xml"), sheet},
            {name("xl/sharedStrings.xml"), sharedStringsXml({"Rice"})},
        });
        EXPECT_EQ(issuesOf(package), QStringList{});
        const CatalogImportPreview preview = xlsx.preview(package);
        ASSERT_EQ(preview.commands.size(), 1u);
        EXPECT_EQ(preview.commands[0].name, "Rice");
    }
}

// A number is held to a price's, quantity's or barcode's length, and to being a number, only
// where the import reads it; a number cell in any other column, such as a supplier's
// reference, never refuses the file whatever it holds. There one that holds no number the
// spreadsheet can show has no value, as an empty cell.
TEST_F(XlsxCellTextTest, ANumberCellRefusesTheFileOnlyInAColumnTheImportReads) {
    const QByteArray sixtyDigits = QByteArray("1234567890").repeated(6);
    // The largest double and a half: rounded to the 15 digits shown, it passes the largest.
    const QByteArray pastTheLargest =
        QByteArray::number(std::numeric_limits<double>::max(), 'f', 0) + ".5";
    const struct {
        const char* column;
        QByteArray notes;
        bool refused;
        bool valued;  // in a column the import does not read
    } cases[] = {
        {"supplier_ref", sixtyDigits, false, true}, {"supplier_ref", "1E+308", false, true},
        {"supplier_ref", "NaN", false, false},      {"supplier_ref", "INF", false, false},
        {"supplier_ref", "-inf", false, false},     {"supplier_ref", "1E-400", false, false},
        {"supplier_ref", "twelve", false, false},   {"supplier_ref", pastTheLargest, false, false},
        {"barcode", sixtyDigits, true, true},       {"barcode", pastTheLargest, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column + (" " + c.notes.toStdString()));
        QByteArray data = priceListHeader(
            {"product_name", "category", "cost_price", "selling_price", QByteArray(c.column)});
        data.replace("</row>", storedCell("F1", sixtyDigits) + "</row>");
        data += "<row r=\"2\">" + inlineTextCell("A2", "Rice") + inlineTextCell("B2", "Grains") +
                storedCell("C2", "1") + storedCell("D2", "2") + storedCell("E2", c.notes) +
                "</row>";
        const QByteArray workbook = handmadeWorkbook(sheetXml(data));
        if (c.refused) {
            try {
                xlsx.preview(workbook);
                ADD_FAILURE() << "not refused";
            } catch (const FormatError& error) {
                EXPECT_EQ(error.message(),
                          "Row 2 holds a number longer than a price, quantity or barcode can be.");
            }
            continue;
        }
        EXPECT_EQ(issuesOf(workbook), QStringList{});
        const CatalogImportPreview preview = xlsx.preview(workbook);
        EXPECT_EQ(preview.commands.size(), 1u);
        // Read without kept columns, every column is returned, so every one is held to it.
        EXPECT_THROW(XlsxWorkbookReader(workbook).sheetRows(0), FormatError);
        // Alone in a row after the price list, a cell with a value adds that row to the table.
        const QByteArray alone = handmadeWorkbook(
            sheetXml(data + "<row r=\"3\">" + storedCell("E3", c.notes) + "</row>"));
        EXPECT_EQ(CatalogXlsxImportService::readTable(alone).rows.size(), c.valued ? 2u : 1u);
    }
}

}  // namespace
