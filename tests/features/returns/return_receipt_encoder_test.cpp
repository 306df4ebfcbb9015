/*
 * Checks the bytes the return receipt encoder prints for a credit note. Two golden files fix the
 * exact output for a record that uses every optional field and for one that uses none. The other
 * tests strip printer commands with printedLines and check single text rows: alignment to column
 * 42, character filtering and a row too wide for the paper. The last test compares the plain-text
 * preview with the printed rows, line by line.
 */
#include "features/returns/application/return_receipt_encoder.h"

#include "core/hardware/latin1_line_writer.h"
#include "golden_file.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// A local wall time, so the printed date is the same in every time zone.
const QDateTime kTaken(QDate(2026, 3, 14), QTime(9, 5, 41));

// Every optional field is set, with sales tax but no VAT and a store-credit refund. The customer
// name has spaces around it, and one line name has characters beyond ASCII but inside Latin-1. The
// second line's total needs a thousands separator.
ReturnRecord fullRecord() {
    return ReturnRecord{
        .returnNumber = QStringLiteral("RET-0007"),
        .originalReceiptNumber = QStringLiteral("R-1748779200123"),
        .customerName = QStringLiteral("  Chidi Okafor "),
        .cashierName = QStringLiteral("Ada Obi"),
        .subtotalKobo = 125456,
        .vatKobo = 0,
        .salesTaxKobo = 9409,
        .totalRefundKobo = 134865,
        .refundMethod = RefundMethod::storeCredit,
        .reason = ReturnReason::expired,
        .notes = QStringLiteral("Box opened, seal intact"),
        .createdAt = kTaken,
        .lines = {
            {QStringLiteral("Peak Milk 400g"), 2, 2000, RestockAction::restock},
            {QStringLiteral("Cr\u00e8me fra\u00eeche 200ml"), 1, 123456, RestockAction::writeOff}}};
}

// Leaves every optional field empty (no receipt number, a blank customer name, no cashier, no
// notes) and has a single cash line.
ReturnRecord plainRecord() {
    return ReturnRecord{.returnNumber = QStringLiteral("RET-0001"),
                        .originalReceiptNumber = QString(),
                        .customerName = QStringLiteral("   "),
                        .cashierName = std::nullopt,
                        .subtotalKobo = 500,
                        .vatKobo = 0,
                        .salesTaxKobo = 0,
                        .totalRefundKobo = 500,
                        .refundMethod = RefundMethod::cash,
                        .reason = ReturnReason::other,
                        .notes = std::nullopt,
                        .createdAt = kTaken,
                        .lines = {{QStringLiteral("Agege Bread"), 1, 500, RestockAction::restock}}};
}

// The printed text lines of a credit note, printer commands left out.
QStringList printedLines(const QByteArray& bytes) {
    QByteArray text = bytes;
    // Each escape is split from the following letter because a and E are hex digits and would
    // otherwise be read into the \x escape.
    for (const char* command : {"\x1b@",
                                "\x1b"
                                "a\x01",
                                "\x1b"
                                "a\x00",
                                "\x1b"
                                "E\x01",
                                "\x1b"
                                "E\x00",
                                "\x1dV\x00"}) {
        // The length is given explicitly because four sequences end in a zero byte, where a
        // C-string length would stop. Only the two-byte reset has '@' as its second byte.
        text.replace(QByteArray(command, command[1] == '@' ? 2 : 3), QByteArray());
    }
    // Latin-1 decoding maps each byte to one character, so the rows come back exactly as the paper
    // shows them.
    return QString::fromLatin1(text).split(QLatin1Char('\n'));
}

}  // namespace

// Whole-output comparison, so any change to layout, spacing or command bytes fails it. The plain
// case below checks that a VAT row still prints when there is no tax.
TEST(ReturnReceiptEncoderTest, EveryOptionalLineWithSalesTaxOnlyMatchesTheHandMadeBytes) {
    EXPECT_EQ(ReturnReceiptEncoder().encode(fullRecord()),
              returnsGolden(QStringLiteral("credit_note_full.bin")));
}

TEST(ReturnReceiptEncoderTest, NoOptionalLinesAndNoTaxPrintAZeroVatLine) {
    EXPECT_EQ(ReturnReceiptEncoder().encode(plainRecord()),
              returnsGolden(QStringLiteral("credit_note_plain.bin")));
}

TEST(ReturnReceiptEncoderTest, LineNamesAndAmountsKeepTheirPlace) {
    struct Case {
        const char* what;
        QString productName;
        qint64 lineTotalKobo;
        QString printedName;
        QString printedAmount;
    };
    const Case cases[] = {
        {"an amount ends in column 42", QStringLiteral("Milo"), 123456, QStringLiteral("1 x Milo"),
         QString(30, QLatin1Char(' ')) + "NGN 1,234.56"},
        {"control characters in a name are dropped",
         QStringLiteral("Mi\x1b"
                        "d\x02lo\x85"),
         100, QStringLiteral("1 x Midlo"), QString(34, QLatin1Char(' ')) + "NGN 1.00"},
        {"a character outside Latin-1 prints as one question mark",
         QStringLiteral("Tea \u2615 \U0001F375"), 100, QStringLiteral("1 x Tea ? ?"),
         QString(34, QLatin1Char(' ')) + "NGN 1.00"},
    };
    for (const Case& c : cases) {
        ReturnRecord record = plainRecord();
        // Only the line changes, so the rows around it stay those of the plain record.
        record.lines = {{c.productName, 1, c.lineTotalKobo, RestockAction::restock}};
        const QStringList lines = printedLines(ReturnReceiptEncoder().encode(record));
        // The restock marker sits between the name row and the amount row, so it anchors both.
        // ASSERT_GT rules out -1 when the marker is missing, and 0 when nothing comes before it.
        const qsizetype at = lines.indexOf(QStringLiteral("  [RESTOCKED]"));
        ASSERT_GT(at, 0) << c.what;
        EXPECT_EQ(lines[at - 1], c.printedName) << c.what;
        EXPECT_EQ(lines[at + 1], c.printedAmount) << c.what;
    }
}

TEST(ReturnReceiptEncoderTest, ARowThatFillsTheLineKeepsOneBlank) {
    // "Refund Subtotal:" has 16 characters.
    const std::pair<qint64, QString> cases[] = {
        {100, "Refund Subtotal:" + QString(18, QLatin1Char(' ')) + "NGN 1.00"},
        {2345678901234567, QStringLiteral("Refund Subtotal: NGN 23,456,789,012,345.67")},
        {12345678901234567, QStringLiteral("Refund Subtotal: NGN 123,456,789,012,345.67")},
    };
    // Padding fills the paper exactly: 16 + 18 + 8 = 42. NGN 23,456,789,012,345.67 has 25
    // characters, so 16 + 1 + 25 = 42. The 26-character amount makes 43, past the width, yet one
    // space still separates label and amount.
    for (const auto& [kobo, row] : cases) {
        ReturnRecord record = plainRecord();
        record.subtotalKobo = kobo;
        EXPECT_TRUE(printedLines(ReturnReceiptEncoder().encode(record)).contains(row))
            << row.toStdString();
    }
}

TEST(ReturnReceiptEncoderTest, NeverOpensTheDrawerAndPreviewsAsThePaperReads) {
    const QByteArray bytes = ReturnReceiptEncoder().encode(fullRecord());
    // ESC p is the drawer-kick command; the credit note's bytes must not contain it anywhere.
    EXPECT_FALSE(bytes.contains("\x1bp"));
    const QStringList preview = Latin1LineWriter::previewText(bytes).split(QLatin1Char('\n'));
    ASSERT_GE(preview.size(), 4);
    // The lines the paper centres stand in the middle of its 42 columns.
    const auto centred = [](const QString& line) {
        // Integer division puts the extra space of an odd gap on the right; QUILLO, 6 characters,
        // gets 18 spaces.
        return QString((Latin1LineWriter::kColumns - line.size()) / 2, u' ') + line;
    };
    EXPECT_EQ(preview.mid(0, 3),
              (QStringList{centred(QStringLiteral("QUILLO")),
                           centred(QStringLiteral("CREDIT NOTE / RETURN VOUCHER")),
                           centred(QStringLiteral("Voucher #: RET-0007"))}));
    // Every line is text as printed, with no command letters, down to the feeds before the cut.
    EXPECT_EQ(preview.mid(preview.size() - 5),
              (QStringList{centred(QStringLiteral("Please retain this voucher for records.")),
                           QString(), QString(), QString(), QString()}));
    EXPECT_TRUE(preview.contains(QStringLiteral("1 x Cr\u00e8me fra\u00eeche 200ml")));
    // TOTAL REFUND: has 13 characters, so 17 spaces bring NGN 1,348.65 to column 42. The line
    // above shows the preview keeps accented Latin-1 letters.
    EXPECT_TRUE(preview.contains("TOTAL REFUND:" + QString(17, QLatin1Char(' ')) + "NGN 1,348.65"));
    const QStringList printed = printedLines(bytes);
    // Both texts are split on the same newlines, so equal counts mean the preview adds or drops no
    // row. Each row must then be the printed text itself or that text centred, as the alignment
    // commands centred it on paper.
    ASSERT_EQ(preview.size(), printed.size());
    for (qsizetype i = 0; i < printed.size(); ++i)
        EXPECT_TRUE(preview[i] == printed[i] || preview[i] == centred(printed[i])) << i;
}
