/*
 * Tests reading Excel workbooks into catalogue import tables and previews. Most cases build a
 * workbook with the fixture's writer, or by hand from sheet, workbook and shared-string parts.
 * Each is then read one of three ways: XlsxWorkbookReader for raw rows,
 * CatalogXlsxImportService::readTable for the kept columns or a FormatError, and the fixture's
 * preview for row issues and commands. Beyond plain reading, the tests hold the reader to bounds
 * on cell length, row count, nesting, token size, attribute count, memory and stop requests.
 */
#include "features/catalog/application/catalog_xlsx_import_service.h"

#include "catalog_test_support.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/application/xlsx_workbook_reader.h"
#include "features/catalog/domain/csv_table_reader.h"
#include "support/sequence_id_generator.h"
#include "xlsx_fixture.h"
#include "xlsx_import_fixture.h"

#include <gtest/gtest.h>

#include <malloc.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// The four required columns plus barcode; a row may give fewer cells than there are headers.
const QStringList kHeaders{"product_name", "category", "cost_price", "selling_price", "barcode"};

// Returns the FormatError message readTable ends with, or empty when it reads the bytes; other
// exceptions are not caught.
QString formatFailure(const QByteArray& bytes, std::stop_token stop = {}) {
    try {
        CatalogXlsxImportService::readTable(bytes, std::move(stop));
    } catch (const FormatError& error) {
        return error.message();
    }
    return {};
}

class CatalogXlsxImportTest : public XlsxImportFixture {};

// The first sheet holds no cells, so the reader passes over it and reads the second.
TEST_F(CatalogXlsxImportTest, TheFirstSheetWithAValueIsRead) {
    std::vector<XlsxCell> cells = textRow(0, kHeaders);
    for (const XlsxCell& c : textRow(1, {"Peak Milk", "Dairy", "450", "500"})) cells.push_back(c);
    const QByteArray workbook = writeWorkbook({{"Empty", {}}, {"Prices", cells}});
    const CatalogImportPreview preview = xlsx.preview(workbook);
    ASSERT_EQ(preview.commands.size(), 1u);
    EXPECT_EQ(preview.commands[0].name, "Peak Milk");
    EXPECT_TRUE(preview.issues.empty());
}

// Headers match whatever their case, but a trailing blank keeps cost_price from matching. The
// issue's 1 is the header row's sheet number.
TEST_F(CatalogXlsxImportTest, HeadersAreLowerCasedButNotTrimmed) {
    std::vector<XlsxCell> found =
        textRow(0, {"Product_Name", "CATEGORY", "Cost_Price", "Selling_Price"});
    for (const XlsxCell& c : textRow(1, {"Rice", "Grains", "1", "2"})) found.push_back(c);
    EXPECT_TRUE(issuesOf(writeWorkbook({{"Sheet1", found}})).isEmpty());

    std::vector<XlsxCell> missing =
        textRow(0, {"product_name", "category", "cost_price ", "selling_price"});
    EXPECT_EQ(issuesOf(writeWorkbook({{"Sheet1", missing}})),
              QStringList{"1: Missing required columns: cost_price."});
}

// Sheet row 3 is left unwritten and reads as an empty row, so Beans at index 3 keeps sheet number
// 4 rather than moving up to 3.
TEST_F(CatalogXlsxImportTest, AnEmptyRowIsRefusedAndLaterRowsKeepTheirSheetNumbers) {
    std::vector<XlsxCell> cells = textRow(0, kHeaders);
    for (const XlsxCell& c : textRow(1, {"Rice", "Grains", "1", "2"})) cells.push_back(c);
    for (const XlsxCell& c : textRow(3, {"Beans", "", "1", "2"})) cells.push_back(c);
    EXPECT_EQ(issuesOf(writeWorkbook({{"Sheet1", cells}})),
              (QStringList{"3: Product name must have at least 2 characters; Category is "
                           "required; Cost price must be a non-negative amount; Selling price "
                           "must be a non-negative amount",
                           "4: Category is required"}));
}

// Number cells are spelt out without an exponent, so 450 gives 45000, 450.5 gives 45050 and the
// thirteen-digit barcode reads whole. The text " 450" keeps its leading blank and is refused on
// row 3.
TEST_F(CatalogXlsxImportTest, NumbersReadInPlainDecimalAndTextIsTakenAsItStands) {
    std::vector<XlsxCell> cells = textRow(0, kHeaders);
    cells.push_back(textCell(1, 0, "Peak Milk"));
    cells.push_back(textCell(1, 1, "Dairy"));
    cells.push_back(numberCell(1, 2, 450));
    cells.push_back(numberCell(1, 3, 450.5));
    cells.push_back(numberCell(1, 4, 6151000003456));
    for (const XlsxCell& c : textRow(2, {"Tea", "Drinks", " 450", "500"})) cells.push_back(c);
    const CatalogImportPreview preview = xlsx.preview(writeWorkbook({{"Sheet1", cells}}));
    ASSERT_EQ(preview.commands.size(), 1u);
    EXPECT_EQ(preview.commands[0].costPriceKobo, 45000);
    EXPECT_EQ(preview.commands[0].sellingPriceKobo, 45050);
    EXPECT_EQ(preview.commands[0].barcode, QStringLiteral("6151000003456"));
    ASSERT_EQ(preview.issues.size(), 1u);
    EXPECT_EQ(preview.issues[0],
              (CatalogImportIssue{3, "Cost price must be a non-negative amount"}));
}

TEST_F(CatalogXlsxImportTest, NumbersLongerThanAPriceListUsesAreRefusedWithTheirRow) {
    const QString tooLong =
        QStringLiteral("Row 3 holds a number longer than a price, quantity or barcode can be.");
    // 1E+48 in plain decimal is a 1 and 48 zeros, 49 digits, one past the 48 of 1E+47. 1E-300 and
    // the 49-digit literal run past the same length, and the row's r of 3 gives the row number the
    // message names.
    const struct {
        const char* stored;
        QString failure;
    } cases[] = {
        {"1E+47", {}},  // 48 digits: the longest a barcode runs to
        {"1E+48", tooLong},  {"1E+308", tooLong},
        {"1E-300", tooLong}, {"1234567890123456789012345678901234567890123456789", tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QByteArray workbook =
            handmadeWorkbook(sheetXml("<row><c t=\"inlineStr\"><is><t>barcode</t></is></c></row>"
                                      "<row r=\"3\"><c><v>" +
                                      QByteArray(c.stored) + "</v></c></row>"));
        EXPECT_EQ(formatFailure(workbook), c.failure);
    }

    // The same cap on a cell as a CSV file's, whatever kind of cell holds the text.
    const QByteArray longText(CsvTableReader::kMaxCellChars + 1, 'a');
    for (const QByteArray& cell :
         {"<c t=\"inlineStr\"><is><t>" + longText + "</t></is></c>",
          "<c t=\"str\"><v>" + longText + "</v></c>",
          "<c><v>" + QByteArray(CsvTableReader::kMaxCellChars + 1, '1') + "</v></c>"})
        EXPECT_EQ(formatFailure(handmadeWorkbook(sheetXml("<row>" + cell + "</row>"))),
                  CsvTableReader::cellTooLongText());
}

// 100,000 rows of 1E+308: each spelt out in plain decimal took 309 characters, 0.6 GB in all.
TEST_F(CatalogXlsxImportTest, AWorkbookOfHugeExponentNumbersIsRefusedAtItsFirst) {
    // Row index 1 is sheet row 2, the first data row, so the refusal names row 2 instead of
    // reading on through 100,000 rows.
    std::vector<XlsxCell> cells = textRow(0, kHeaders);
    for (lxw_row_t row = 1; row <= 100'000; ++row) {
        cells.push_back(numberCell(row, 2, 1e308));
        cells.push_back(numberCell(row, 3, 1e308));
    }
    EXPECT_EQ(formatFailure(writeWorkbook({{"Sheet1", cells}})),
              "Row 2 holds a number longer than a price, quantity or barcode can be.");
}

// Each cell kind is read twice, once with shared strings and once with inline strings. Booleans
// read TRUE and FALSE, and 1e15 is spelt out as sixteen digits.
TEST_F(CatalogXlsxImportTest, CellKindsReadAsTheirTexts) {
    using Kind = XlsxCell::Kind;
    const std::vector<XlsxCell> cells{
        {0, 0, Kind::RichText, "Peak |Milk", 0},
        {0, 1, Kind::FormulaText, "Peak Milk", 0},
        {0, 2, Kind::Boolean, {}, 1},
        {0, 3, Kind::Boolean, {}, 0},
        {0, 4, Kind::Number, {}, -2.25},
        {0, 5, Kind::Number, {}, 1e15},
    };
    for (bool inlineStrings : {false, true}) {
        const std::vector<QStringList> rows =
            XlsxWorkbookReader(writeWorkbook({{"Sheet1", cells}}, inlineStrings)).sheetRows(0);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], (QStringList{"Peak Milk", "Peak Milk", "TRUE", "FALSE", "-2.25",
                                        "1000000000000000"}))
            << "inline strings: " << inlineStrings;
    }
}

TEST_F(CatalogXlsxImportTest, CellsAndRowsWithoutReferencesFollowTheirNeighbours) {
    // Row 1's cells take columns A and B, and row 2 is absent and reads empty. The cell after C3
    // takes D, while F3 and G3 hold no value and add nothing at the row's end. 6.151000003456E12
    // and 450.50 read in plain decimal as 6151000003456 and 450.5. The unnumbered last row follows
    // row 3, and its formula cell reads its stored text.
    const QByteArray workbook = handmadeWorkbook(sheetXml(
        "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c t=\"inlineStr\"><is><t>b</t></is></c>"
        "</row><row r=\"3\"><c r=\"C3\"><v>6.151000003456E12</v></c><c><v>450.50</v></c>"
        "<c r=\"F3\"/><c r=\"G3\" t=\"s\"/></row><row><c t=\"str\"><f>A1</f><v>x</v></c></row>"));
    EXPECT_EQ(
        XlsxWorkbookReader(workbook).sheetRows(0),
        (std::vector<QStringList>{{"a", "b"}, {}, {"", "", "6151000003456", "450.5"}, {"x"}}));
}

// The workbook part of a sheet listed `times` times, each listing naming the one sheet part.
QByteArray workbookListing(int times) {
    QByteArray sheets;
    for (int i = 0; i < times; ++i)
        sheets += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" +
                  QByteArray::number(i + 1) + "\" r:id=\"rId1\"/>";
    return "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
           "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
           "officeDocument/2006/relationships\"><sheets>" +
           sheets + "</sheets></workbook>";
}

TEST_F(CatalogXlsxImportTest, OnlyTheColumnsTheChecksReadAreKept) {
    std::vector<XlsxCell> cells = textRow(
        0, {"Notes", "product_name", "CATEGORY", "cost_price", "selling_price", "category "});
    // Column 16,383 is the last a sheet can have. Its second selling_price header wins over the
    // one in column E, so the row keeps 2 rather than 9.
    cells.push_back(textCell(0, 16'383, "selling_price"));
    for (const XlsxCell& c : textRow(1, {"n", "Rice", "Grains", "1", "9", "x"})) cells.push_back(c);
    cells.push_back(textCell(1, 16'383, "2"));
    // Row index 2 is never written and row index 3 has only an unknown column, so both read as
    // empty rows.
    cells.push_back(textCell(3, 16'000, "far"));
    const CsvTable table = CatalogXlsxImportService::readTable(writeWorkbook({{"Sheet1", cells}}));
    // The last selling_price column counts; "category " with its blank is no known column.
    EXPECT_EQ(table.headers,
              (QStringList{"product_name", "category", "cost_price", "selling_price"}));
    EXPECT_EQ(table.rows, (std::vector<QStringList>{{"Rice", "Grains", "1", "2"}, {}, {}}));
}

TEST_F(CatalogXlsxImportTest, HostileSheetsAreReadWithinBoundsOrRefused) {
    // Thousands of rows of one cell in the last column: each used to be padded to 16,384 cells.
    std::vector<XlsxCell> far;
    for (lxw_row_t row = 0; row < 5'000; ++row) far.push_back(textCell(row, 16'383, "x"));
    const QByteArray farWorkbook = writeWorkbook({{"Sheet1", far}});
    // mallinfo2 gives the heap bytes in use, so the difference measures what readTable holds for
    // 5,000 far cells, held under 4 MiB.
    const std::size_t before = mallinfo2().uordblks;
    const CsvTable table = CatalogXlsxImportService::readTable(farWorkbook);
    EXPECT_LT(mallinfo2().uordblks - before, std::size_t(4) << 20);
    // The first row's only cell sits in no known column, so no header is kept and the other 4,999
    // rows remain as data.
    EXPECT_TRUE(table.headers.isEmpty());
    EXPECT_EQ(table.rows.size(), 4'999u);
    EXPECT_EQ(issuesOf(farWorkbook),
              QStringList{"1: Missing required columns: product_name, category, cost_price, "
                          "selling_price."});

    // One sheet part listed many times is one sheet, read once.
    const QByteArray listed =
        handmadeWorkbook(sheetXml(""), workbookListing(XlsxWorkbookReader::kMaxSheets));
    EXPECT_EQ(XlsxWorkbookReader(listed).sheetCount(), 1);
    EXPECT_EQ(formatFailure(listed), "Workbook has no populated worksheets.");

    // Row index 1,048,575 is the last row a sheet allows.
    const QByteArray lastRow = writeWorkbook({{"Sheet1", {textCell(1'048'575, 0, "far")}}});
    EXPECT_EQ(formatFailure(lastRow), CsvTableReader::tooManyRowsText());
    // Forty levels of rich-text runs inside one cell pass the reader's nesting cap.
    const QByteArray nested =
        handmadeWorkbook(sheetXml("<row><c><is>" + QByteArray("<r>").repeated(40) +
                                  QByteArray("</r>").repeated(40) + "</is></c></row>"));
    EXPECT_EQ(formatFailure(nested), "The workbook is nested deeper than a price list can be.");
    // Row 2 given before row 1 is refused rather than reordered.
    const QByteArray backwards =
        handmadeWorkbook(sheetXml("<row r=\"2\"><c><v>1</v></c></row><row r=\"1\"><c><v>2</v></c>"
                                  "</row>"));
    EXPECT_EQ(formatFailure(backwards), "The file is not a readable Excel workbook.");

    // A stop requested before reading starts still ends readTable with a FormatError.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(CatalogXlsxImportService::readTable(farWorkbook, stop.get_token()), FormatError);
}

// A sheet whose cells name shared strings: row by row, the index each cell names.
QByteArray namingSheet(const std::vector<std::vector<int>>& rows) {
    QByteArray data;
    for (const std::vector<int>& row : rows) {
        data += "<row>";
        for (int at : row) data += "<c t=\"s\"><v>" + QByteArray::number(at) + "</v></c>";
        data += "</row>";
    }
    return sheetXml(data);
}

TEST_F(CatalogXlsxImportTest, SharedStringsReadAsTheyStand) {
    const QByteArray tooLong(CsvTableReader::kMaxCellChars + 1, 'x');
    // Index 4 shows entities decoded, 5 is one character past the cell cap and 6 is exactly at it.
    // Index 7 is the appended item, whose two runs join to Peak Milk while its phonetic text is
    // left out.
    QByteArray strings =
        sharedStringsXml({"Peak Milk 160g",
                          "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                          "e",
                          "\xF0\x9F\x8D\x9E Bread", "", "R&amp;B &#x20A6;5", tooLong,
                          QByteArray(CsvTableReader::kMaxCellChars, 'y')});
    strings.replace("</sst>",
                    "<si><r><t>Peak </t></r><r><t>Milk</t></r><rPh><t>x</t></rPh></si>"
                    "</sst>");
    // Row 2 names index 7, the appended item. Index 5 is named by no cell, so its length does no
    // harm here.
    const QByteArray workbook =
        handmadeWorkbook(namingSheet({{0, 1, 2}, {3, 4, 7}, {6}}), {}, strings);
    const std::vector<QStringList> rows = XlsxWorkbookReader(workbook).sheetRows(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"Peak Milk 160g", QStringLiteral("Cr\u00E8me br\u00FBl\u00E9e"),
                                    QStringLiteral("\U0001F35E Bread")}));
    EXPECT_EQ(rows[1], (QStringList{"", QStringLiteral("R&B \u20A65"), "Peak Milk"}));
    EXPECT_EQ(rows[2], QStringList{QString(CsvTableReader::kMaxCellChars, u'y')});

    // A string longer than any cell may be is refused only where a cell names it.
    EXPECT_EQ(formatFailure(handmadeWorkbook(namingSheet({{0}, {5}}), {}, strings)),
              CsvTableReader::cellTooLongText());
}

// The reader's cap of two million short shared strings was held as as many texts of their own,
// 265 MiB in all; they are held together now, at little more than their characters.
TEST_F(CatalogXlsxImportTest, ManySharedStringsTakeLittleMoreRoomThanTheirCharacters) {
    // Two hundred thousand strings of 17 characters each: s and sixteen zero-padded digits.
    constexpr int kStrings = 200'000;
    QList<QByteArray> texts;
    for (int i = 0; i < kStrings; ++i)
        texts.append("s" + QByteArray::number(i).rightJustified(16, '0'));
    const QByteArray workbook =
        handmadeWorkbook(namingSheet({{0, kStrings - 1}}), {}, sharedStringsXml(texts));
    // The source texts are freed before the baseline is taken, so their release cannot lower the
    // measured growth.
    texts.clear();
    const auto heap = [] {
        // hblkhd adds the bytes in blocks glibc maps on their own, where large single allocations
        // go, to the bytes in use.
        const struct mallinfo2 now = mallinfo2();
        return now.uordblks + now.hblkhd;
    };
    const std::size_t before = heap();
    const XlsxWorkbookReader reader(workbook);
    // 17 characters take 17 bytes, and where each ends 4 more.
    EXPECT_LT(heap() - before, std::size_t(kStrings) * 32);
    // The first and last strings read back by their indexes, 0 and 199,999.
    EXPECT_EQ(reader.sheetRows(0),
              (std::vector<QStringList>{{"s0000000000000000", "s0000000000199999"}}));
}

// One long string named by every cell of every row: it is made into a text once and shared,
// and the checks refuse each long price, quantity, barcode and flag without reading it.
TEST_F(CatalogXlsxImportTest, OneLongSharedStringOnEveryRowIsHeldOnceAndRefusedQuickly) {
    // 32,000 characters of yes repeated and cut to length, far past the 48 characters a price,
    // quantity, barcode or flag may have.
    const QByteArray longText = QByteArray("yes").repeated(10'667).left(32'000);
    QByteArray header = "<row>";
    for (const QString& name : CatalogCsvImportService::templateHeaders())
        header += "<c t=\"inlineStr\"><is><t>" + name.toUtf8() + "</t></is></c>";
    const std::vector<std::vector<int>> rows(1'000, std::vector<int>(8, 0));
    QByteArray sheet = namingSheet(rows);
    // The header row of template columns goes before the 1,000 rows, each of eight cells naming
    // string 0.
    sheet.replace("<sheetData>", "<sheetData>" + header + "</row>");
    const QByteArray workbook = handmadeWorkbook(sheet, {}, sharedStringsXml({longText}));

    const CsvTable table = CatalogXlsxImportService::readTable(workbook);
    ASSERT_EQ(table.rows.size(), 1'000u);
    EXPECT_EQ(table.rows.front().front().size(), 32'000);
    // The same data pointer at the first and last cell shows the one string is shared, not held
    // once per cell.
    EXPECT_EQ(table.rows.front().front().constData(), table.rows.back().back().constData());

    const CatalogImportPreview preview = xlsx.preview(workbook);
    // There is one issue per data row; the last is 1,001 because the header takes sheet row 1.
    ASSERT_EQ(preview.issues.size(), 1'000u);
    EXPECT_EQ(preview.issues.back(),
              (CatalogImportIssue{1'001,
                                  "Cost price must have at most 48 characters; Selling price "
                                  "must have at most 48 characters; Opening stock must have at "
                                  "most 48 characters; Reorder level must have at most 48 "
                                  "characters; Barcode must have at most 48 characters; "
                                  "is_taxable must be YES or NO"}));

    // Every header naming it: no column is known, and none is lower-cased to find that out.
    const QByteArray headers = handmadeWorkbook(namingSheet({std::vector<int>(2'000, 0)}), {},
                                                sharedStringsXml({longText}));
    EXPECT_EQ(issuesOf(headers),
              QStringList{"1: Missing required columns: product_name, category, cost_price, "
                          "selling_price."});
}

TEST_F(CatalogXlsxImportTest, OutsideWorkbooksAreRefusedWithFormatFailures) {
    // The part is refused for holding a declaration, whatever its entities are.
    const QByteArray withDoctype = handmadeWorkbook(
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet xmlns=\"http://schemas."
        "openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row><c t=\"inlineStr\"><is><t>"
        "&b;</t></is></c></row></sheetData></worksheet>");
    EXPECT_EQ(formatFailure(withDoctype),
              "The workbook holds a document type declaration and is not read.");

    // 65 MiB of blanks deflate to a few dozen kilobytes.
    const QByteArray oversized =
        handmadeWorkbook(sheetXml(QByteArray(65 << 20, ' ') + "<row><c><v>1</v></c></row>"));
    // The archive stays under 1 MiB, so the refusal comes from the unpacked size, not the file's.
    ASSERT_LT(oversized.size(), 1 << 20);
    EXPECT_EQ(formatFailure(oversized), "The workbook is too large to read.");

    // CSV text, a sheet cut off inside its row, a row past 1,048,576 and a cell naming shared
    // string 0 all get the same unreadable-workbook text.
    EXPECT_EQ(formatFailure("product_name,category\n"),
              "The file is not a readable Excel workbook.");
    EXPECT_EQ(formatFailure(handmadeWorkbook(sheetXml("<row><c r=\"A1\"><v>1</v>"))),
              "The file is not a readable Excel workbook.");
    EXPECT_EQ(formatFailure(handmadeWorkbook(sheetXml("<row r=\"1048577\"><c><v>1</v></c></row>"))),
              "The file is not a readable Excel workbook.");
    EXPECT_EQ(formatFailure(handmadeWorkbook(sheetXml("<row><c t=\"s\"><v>0</v></c></row>"))),
              "The file is not a readable Excel workbook.");
}

// The XML reader holds a token it has not seen the end of, and scans it again with every piece it
// is given: a comment of 60 MB took 400 MiB and ten seconds to read past.
TEST_F(CatalogXlsxImportTest, OneTokenFarLongerThanACellIsRefusedInEitherPart) {
    // Each kind of token the XML reader must scan to its end: a comment, a processing instruction
    // and a CDATA section, each holding the given number of letters.
    const auto tokens = [](qsizetype letters) {
        const QByteArray a(letters, 'a');
        return QList<QByteArray>{"<!--" + a + "-->", "<?note " + a + "?>", "<![CDATA[" + a + "]]>"};
    };
    const auto workbook = [](const QByteArray& token, bool inStrings) {
        QByteArray strings = sharedStringsXml({"Rice"});
        QByteArray sheet = namingSheet({{0}});
        // The token goes before the first string item, or at the start of the sheet's data.
        if (inStrings)
            strings.replace("<si>", token + "<si>");
        else
            sheet.replace("<sheetData>", "<sheetData>" + token);
        return handmadeWorkbook(sheet, {}, strings);
    };
    // Tokens of 1 MiB are read past to the one cell Rice. Tokens 2 MiB past kMaxTokenBytes are
    // refused, in the strings part and in the sheet alike.
    const QList<QByteArray> shortTokens = tokens(1 << 20);
    const QList<QByteArray> longTokens = tokens(XlsxWorkbookReader::kMaxTokenBytes + (2 << 20));
    for (qsizetype kind = 0; kind < longTokens.size(); ++kind) {
        for (bool inStrings : {true, false}) {
            SCOPED_TRACE((shortTokens[kind].left(9) + (inStrings ? " in strings" : " in sheet"))
                             .toStdString());
            EXPECT_EQ(XlsxWorkbookReader(workbook(shortTokens[kind], inStrings)).sheetRows(0),
                      std::vector<QStringList>{{"Rice"}});
            EXPECT_EQ(formatFailure(workbook(longTokens[kind], inStrings)),
                      "The file is not a readable Excel workbook.");
        }
    }

    // A quit is seen as soon as the parser is given a piece, not only every so many tokens.
    std::stop_source stop;
    // Stopped before reading starts, a workbook that otherwise reads ends with the stopped text
    // rather than a format failure's.
    stop.request_stop();
    EXPECT_EQ(formatFailure(workbook(shortTokens[0], false), stop.get_token()),
              CsvTableReader::stoppedText());
}

// The XML reader compares each attribute of a start tag with every other, and looks each name up
// among every namespace declared around it: one tag of 80,000 attributes took 24 s. Each part is
// scanned before the reader is given it; what is quoted, commented or CDATA holds no attribute.
TEST_F(CatalogXlsxImportTest, AStartTagWithFarMoreAttributesThanAWorkbookUsesIsRefused) {
    // Writes count attributes named by the prefix and a running number, each with the value u.
    const auto attributes = [](const QByteArray& name, int count) {
        QByteArray written;
        for (int i = 0; i < count; ++i) written += " " + name + QByteArray::number(i) + "=\"u\"";
        return written;
    };
    // Twice the reader's cap, so each refused case is well past it.
    const int past = 2 * XlsxWorkbookReader::kMaxAttributes;
    const QByteArray many = attributes("a", past);
    const QByteArray rice = sharedStringsXml({"Rice"});
    const QByteArray naming = namingSheet({{0}});
    const auto inSheetData = [&](const QByteArray& data) {
        return QByteArray(naming).replace("<sheetData>", "<sheetData>" + data);
    };
    QByteArray nestedNamespaces;
    // Twenty nested elements each declare past / 20 namespaces. No one tag passes the cap, but all
    // of them together in scope at the innermost do, and the case is refused.
    for (int level = 0; level < 20; ++level)
        nestedNamespaces +=
            "<x" + attributes("xmlns:p" + QByteArray::number(level) + "x", past / 20) + ">";
    nestedNamespaces += QByteArray("</x>").repeated(20);
    const auto declaring = [](const QByteArray& sheet, const QByteArray& encoding) {
        return QByteArray(sheet).replace("<?xml version=\"1.0\"?>",
                                         "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>");
    };
    // Writes each UTF-16 code unit as two bytes in the chosen order. le32 then pads each
    // little-endian unit with two zero bytes, which gives UTF-32 only for characters in the basic
    // plane, as the sheet's are.
    const auto utf16 = [](const QByteArray& utf8, bool bigEndian) {
        QByteArray units;
        for (const QChar c : QString::fromUtf8(utf8)) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            units += bigEndian ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
        }
        return units;
    };
    const QByteArray le16 = utf16(naming, false);
    QByteArray le32;
    for (qsizetype at = 0; at < le16.size(); at += 2) le32 += le16.mid(at, 2) + QByteArray(2, '\0');

    struct Case {
        const char* name;
        QByteArray sheet;
        QByteArray strings;
        bool refused;
    };
    // The accepted cases put twice the cap of equals signs or attribute-like text inside quoted
    // values, comments, CDATA, processing instructions and plain text, where no attribute can be.
    // The usual twelve namespaces, and UTF-8 or UTF-16 parts after their byte order marks, are
    // read as well.
    const Case cases[] = {
        {"attributes in the sheet", QByteArray(naming).replace("<row>", "<row" + many + ">"), rice,
         true},
        {"attributes in the strings", naming, QByteArray(rice).replace("<si>", "<si" + many + ">"),
         true},
        {"namespaces on the root",
         QByteArray(naming).replace("main\">", "main\"" + attributes("xmlns:p", past) + ">"), rice,
         true},
        {"namespaces one per nested element", inSheetData(nestedNamespaces), rice, true},
        {"a part declaring another encoding", declaring(naming, "ISO-8859-1"), rice, true},
        {"a part in UTF-32", "\xFF\xFE" + QByteArray(2, '\0') + le32, rice, true},
        {"equals signs in quoted values",
         QByteArray(naming).replace("<row>", "<row spans=\"" + QByteArray("a=1 ").repeated(past) +
                                                 "\" ht='\"" + QByteArray("=>").repeated(past) +
                                                 "'>"),
         rice, false},
        {"a comment", inSheetData("<!-- <a" + many + " -->"), rice, false},
        {"a CDATA section", inSheetData("<![CDATA[<a" + many + "]]>"), rice, false},
        {"a processing instruction", inSheetData("<?note <a" + many + "?>"), rice, false},
        {"a text", inSheetData(QByteArray(many).replace('"', '\'')), rice, false},
        {"the usual namespaces on the root",
         QByteArray(naming).replace("main\">", "main\"" + attributes("xmlns:p", 12) + ">"), rice,
         false},
        {"a part declaring UTF-8 after its byte order mark",
         "\xEF\xBB\xBF" + declaring(naming, "UTF-8"), rice, false},
        {"a part in UTF-16 after its byte order mark", "\xFF\xFE" + le16, rice, false},
        {"a part in UTF-16 declaring it after its byte order mark",
         "\xFE\xFF" + utf16(declaring(naming, "UTF-16"), true), rice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray workbook = handmadeWorkbook(c.sheet, {}, c.strings);
        const QString failure = formatFailure(workbook);
        EXPECT_EQ(failure, c.refused ? QStringLiteral("The file is not a readable Excel workbook.")
                                     : QString());
        // Only cases meant to be read, and read without failure, are read again for their one
        // cell.
        if (failure.isEmpty() && !c.refused) {
            EXPECT_EQ(XlsxWorkbookReader(workbook).sheetRows(0),
                      std::vector<QStringList>{{"Rice"}});
        }
    }
}

// Shared strings are made into texts once the sheet is read: a cell written again in its row
// still reads its later value, whichever kind each is.
TEST_F(CatalogXlsxImportTest, ACellWrittenAgainReadsItsLaterValue) {
    // A cell at the given reference that names a shared string by index.
    const auto shared = [](const char* at, int string) {
        return "<c r=\"" + QByteArray(at) + "\" t=\"s\"><v>" + QByteArray::number(string) +
               "</v></c>";
    };
    const auto inlineText = [](const char* at, const char* text) {
        return "<c r=\"" + QByteArray(at) + "\" t=\"inlineStr\"><is><t>" + QByteArray(text) +
               "</t></is></c>";
    };
    const QByteArray strings =
        sharedStringsXml({"shared", "again", QByteArray(100, 'x'), "category"});
    // A1 ends inline, B1 and C1 end on shared strings, D1's third write names again, and E1's
    // number 7 replaces its string. Row 3 holds only the number 5.
    const QByteArray sheet =
        sheetXml("<row>" + shared("A1", 0) + inlineText("A1", "inline") +
                 inlineText("B1", "inline") + shared("B1", 0) + shared("C1", 0) + shared("C1", 1) +
                 shared("D1", 0) + inlineText("D1", "inline") + shared("D1", 1) + shared("E1", 0) +
                 "<c r=\"E1\"><v>7</v></c>" + "</row><row>" + shared("A2", 1) +
                 "</row><row><c r=\"A3\"><v>5</v></c></row>");
    EXPECT_EQ(
        XlsxWorkbookReader(handmadeWorkbook(sheet, {}, strings)).sheetRows(0),
        (std::vector<QStringList>{{"inline", "shared", "again", "again", "7"}, {"again"}, {"5"}}));

    // A header named again by a string longer than any known column is no known column.
    const QByteArray kept =
        sheetXml("<row>" + inlineText("A1", "product_name") + shared("A1", 2) + shared("B1", 3) +
                 inlineText("C1", "cost_price") + "</row><row>" + inlineText("A2", "Rice") +
                 shared("B2", 0) + inlineText("B2", "Grains") + inlineText("C2", "1") +
                 shared("C2", 1) + "</row>");
    const CsvTable table = CatalogXlsxImportService::readTable(handmadeWorkbook(kept, {}, strings));
    EXPECT_EQ(table.headers, (QStringList{"category", "cost_price"}));
    EXPECT_EQ(table.rows, (std::vector<QStringList>{{"Grains", "again"}}));
}

TEST_F(CatalogXlsxImportTest, AWorkbookWithoutValuesHasNoPopulatedWorksheets) {
    // Two sheets with no cells and a workbook listing no sheet at all give the same failure.
    EXPECT_EQ(formatFailure(writeWorkbook({{"One", {}}, {"Two", {}}})),
              "Workbook has no populated worksheets.");
    const QByteArray noSheets = handmadeWorkbook(
        sheetXml(""),
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\"><sheets/></workbook>");
    EXPECT_EQ(formatFailure(noSheets), "Workbook has no populated worksheets.");
}

TEST_F(CatalogXlsxImportTest, ABlankPaddedNamePassesThePreviewAndStopsTheImport) {
    // "  X" has three characters as written, enough for the preview, but the import counts it as
    // under two and refuses it. After the refusal one product row stays and no reference dangles.
    std::vector<XlsxCell> cells = textRow(0, kHeaders);
    for (const XlsxCell& c : textRow(1, {"Rice", "Grains", "1", "2", "111"})) cells.push_back(c);
    for (const XlsxCell& c : textRow(2, {"  X", "Shop", "1", "2"})) cells.push_back(c);
    for (const XlsxCell& c : textRow(3, {"Beans", "Grains", "1", "2"})) cells.push_back(c);
    const CatalogImportPreview preview = xlsx.preview(writeWorkbook({{"Sheet1", cells}}));
    ASSERT_TRUE(preview.canImport());
    EXPECT_EQ(failureText([&] { return csv.import(preview); }),
              "Invalid argument (name): Must be at least 2 characters.: \"  X\"");
    EXPECT_EQ(countRows(store, "products"), 1);
    expectNoDanglingReferences(store.db());
}

TEST_F(CatalogXlsxImportTest, TheTemplateReadsBackAsTheCsvTemplatesText) {
    // The template workbook has one sheet holding the CSV template's headers and its sample row,
    // which previews as one command.
    const QByteArray bytes = CatalogXlsxImportService::templateBytes();
    const XlsxWorkbookReader reader(bytes);
    ASSERT_EQ(reader.sheetCount(), 1);
    const std::vector<QStringList> rows = reader.sheetRows(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], CatalogCsvImportService::templateHeaders());
    // "450.00" as a number would read 450: the cells are text.
    EXPECT_EQ(rows[1], CatalogCsvImportService::templateSample());
    EXPECT_EQ(xlsx.preview(bytes).commands.size(), 1u);
}

}  // namespace
