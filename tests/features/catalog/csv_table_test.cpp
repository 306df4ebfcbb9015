#include "features/catalog/domain/csv_table.h"

#include "core/domain/errors.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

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
    EXPECT_EQ(CsvTable::trimmed(spaces + QStringLiteral("a b") + spaces), QStringLiteral("a b"));
    // Zero-width space and the Mongolian vowel separator are not white space here.
    EXPECT_EQ(CsvTable::trimmed(QStringLiteral("\u200Bx\u180E")), QStringLiteral("\u200Bx\u180E"));
}

TEST(CsvTableTest, FormatFailures) {
    EXPECT_EQ(failureOf(QStringLiteral("name\n\"open,cell\n")),
              QStringLiteral("CSV has an unclosed quoted value."));
    EXPECT_EQ(failureOf(QString()), QStringLiteral("CSV is empty."));
    EXPECT_EQ(failureOf(QStringLiteral("\uFEFF\r\n , \n\"\"\n")), QStringLiteral("CSV is empty."));
}

}  // namespace
