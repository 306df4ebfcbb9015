/*
 * Tests CsvTable::parse, which reads a whole text at once, and CsvTableReader, which takes text in
 * pieces, keeps only the columns it is told to, and refuses files past its row, cell and length
 * caps or after a stop request. Headers come out lower-cased, cells are trimmed with a fixed set
 * of white space, blank rows are dropped, and format problems throw FormatError with a fixed
 * message. One test feeds the same text to both paths, cut at every position, to show they agree.
 */
#include "features/catalog/domain/csv_table.h"

#include "core/domain/errors.h"
#include "features/catalog/domain/csv_table_reader.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

// Returns the FormatError message, or an empty string when the text parses, so a success can be
// checked as QString().
QString failureOf(const QString& text) {
    try {
        CsvTable::parse(text);
    } catch (const FormatError& error) {
        return error.message();
    }
    return {};
}

TEST(CsvTableTest, CrlfByteOrderMarkAndMixedCaseHeaderReadLikeAPlainFile) {
    const CsvTable table = CsvTable::parse(
        QStringLiteral("\uFEFFProduct_Name,Category\r\nBread,Bakery\r\nRice , Grains\r\n"));
    EXPECT_EQ(table.headers, (QStringList{"product_name", "category"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], (QStringList{"Bread", "Bakery"}));
    EXPECT_EQ(table.rows[1], (QStringList{"Rice", "Grains"}));
}

TEST(CsvTableTest, QuotesKeepCommasAndLineBreaksAndDoubledQuotesGiveOne) {
    const CsvTable table = CsvTable::parse(QStringLiteral(
        "a,b,c\n\"Milk, full\r\ncream\",\"say \"\"hi\"\"\",a\"b\"c\n\"  padded \u3000\",,\n"));
    ASSERT_EQ(table.rows.size(), 2u);
    // Inside quotes a comma and CR LF are kept, and a doubled quote gives one; in an unquoted cell
    // such as a"b"c the quote marks are dropped, leaving abc.
    EXPECT_EQ(table.rows[0], (QStringList{"Milk, full\r\ncream", "say \"hi\"", "abc"}));
    // Trimmed after unquoting; the empty cells stay as cells.
    EXPECT_EQ(table.rows[1], (QStringList{"padded", "", ""}));
}

TEST(CsvTableTest, BlankRowsAreDroppedAndRowsKeepTheirOwnLengths) {
    const CsvTable table =
        CsvTable::parse(QStringLiteral("h1,h2\n\n , ,\t\nx\n\u00A0,\u2003\ny,z,extra\r"));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], QStringList{"x"});
    EXPECT_EQ(table.rows[1], (QStringList{"y", "z", "extra"}));
}

TEST(CsvTableTest, TrimSetIsExactlyTheImportsWhiteSpace) {
    const QString spaces = QStringLiteral(
        "\t\n\v\f\r \u0085\u00A0\u1680\u2000\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF");
    // The set also includes the byte order mark and the no-break spaces.
    EXPECT_EQ(CsvTable::trimmed(spaces + QStringLiteral("a b") + spaces), QStringLiteral("a b"));
    // Zero-width space and the Mongolian vowel separator are not white space here.
    EXPECT_EQ(CsvTable::trimmed(QStringLiteral("\u200Bx\u180E")), QStringLiteral("\u200Bx\u180E"));
}

TEST(CsvTableTest, FormatFailures) {
    EXPECT_EQ(failureOf(QStringLiteral("name\n\"open,cell\n")),
              QStringLiteral("CSV has an unclosed quoted value."));
    EXPECT_EQ(failureOf(QString()), QStringLiteral("CSV is empty."));
    // After the byte order mark is dropped, the first line and the one of spaces and a comma are
    // blank, and a quoted empty cell is blank too, so no header is left.
    EXPECT_EQ(failureOf(QStringLiteral("\uFEFF\r\n , \n\"\"\n")), QStringLiteral("CSV is empty."));
}

// Reads with only the "name" column kept and an optional stop token; returns the FormatError
// message, or empty on success.
QString readerFailure(const QString& text, std::stop_token stop = {}) {
    try {
        CsvTableReader reader(QStringList{QStringLiteral("name")}, std::move(stop));
        reader.feed(text);
        reader.finish();
    } catch (const FormatError& error) {
        return error.message();
    }
    return {};
}

TEST(CsvTableTest, TextFedInPiecesReadsAsTheWholeDoes) {
    // Quotes, doubled quotes and CR LF line ends, each split at every place.
    const QString text = QStringLiteral("a,b\r\n\"x\"\"y\",\"1,2\"\r\n\"\",z\r\rq\"r\"s,t");
    const CsvTable whole = CsvTable::parse(text);
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
        SCOPED_TRACE(cut);
        // Built with no arguments, the reader gives the same headers and rows as parse.
        CsvTableReader reader;
        reader.feed(QStringView(text).left(cut));
        reader.feed(QStringView(text).mid(cut));
        const CsvTable pieces = reader.finish();
        EXPECT_EQ(pieces.headers, whole.headers);
        EXPECT_EQ(pieces.rows, whole.rows);
    }
    EXPECT_EQ(whole.rows, (std::vector<QStringList>{{"x\"y", "1,2"}, {"", "z"}, {"qrs", "t"}}));
}

TEST(CsvTableTest, OnlyTheNamedColumnsAreKeptTheLastOfARepeatedName) {
    // Columns come back in the order asked for, not the file's order.
    CsvTableReader reader(QStringList{QStringLiteral("price"), QStringLiteral("name")});
    reader.feed(
        QStringLiteral("Name,notes,PRICE,name,extra\nBread,long notes,5,Loaf,x\n"
                       ",only notes,,,\n,,,,\nMilk\n"));
    const CsvTable table = reader.finish();
    EXPECT_EQ(table.headers, (QStringList{"price", "name"}));
    // A row whose text is all in columns not kept still counts; a blank one does not.
    EXPECT_EQ(table.rows, (std::vector<QStringList>{{"5", "Loaf"}, {"", ""}, {}}));
}

TEST(CsvTableTest, FilesPastThePriceListCapsAreRefusedInOurWords) {
    const QString manyRows =
        QStringLiteral("name\n") + QStringLiteral("x\n").repeated(CsvTableReader::kMaxDataRows);
    // Exactly kMaxDataRows data rows are accepted, and one more is refused.
    EXPECT_EQ(readerFailure(manyRows), QString());
    EXPECT_EQ(readerFailure(manyRows + QStringLiteral("y\n")), CsvTableReader::tooManyRowsText());
    // 64 MiB of commas would be one row of 64 million cells.
    EXPECT_EQ(
        readerFailure(QStringLiteral("name") + QString(CsvTableReader::kMaxRowCells - 1, u',')),
        QString());
    EXPECT_EQ(readerFailure(QStringLiteral("name") + QString(CsvTableReader::kMaxRowCells, u',')),
              CsvTableReader::tooManyCellsText());
    EXPECT_EQ(
        readerFailure(QStringLiteral("name\n") + QString(CsvTableReader::kMaxCellChars, u'x')),
        QString());
    EXPECT_EQ(
        readerFailure(QStringLiteral("name\n") + QString(CsvTableReader::kMaxCellChars + 1, u'x')),
        CsvTableReader::cellTooLongText());
    // A column that is not kept is not held, however long its cells are.
    EXPECT_EQ(readerFailure(QStringLiteral("name,notes\nx,") +
                            QString(CsvTableReader::kMaxCellChars * 4, u'n')),
              QString());

    std::stop_source stop;
    // The stop is requested before feeding, so reading ends with the stopped message instead of
    // reading all the rows.
    stop.request_stop();
    EXPECT_EQ(readerFailure(QStringLiteral("x\n").repeated(1 << 16), stop.get_token()),
              CsvTableReader::stoppedText());
}

}  // namespace
