/*
 * Checks the text layout of a Z report: how paper width picks the column count, and that the
 * preview text and printer bytes of a fully filled closed report and an empty open report match
 * stored goldens at both widths. It also checks how the counted-cash verdict line is worded and
 * padded, how label and value pairs are spaced, and the exact bytes around a title and a rule.
 */
#include "features/register/application/z_report_layout.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

// Reads a golden from the register test data folder. A missing file is reported as a test failure
// and yields an empty array, so the comparison that follows fails instead of the test stopping.
QByteArray golden(const QString& name) {
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/register/") + name);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing golden " << name.toStdString();
    return file.readAll();
}

// Local wall times, so the printout reads the same in every zone.
QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2026, 3, 7), QTime(hour, minute));
}

// Every optional row shows.
ZReport closedReport() {
    // Expected cash 1,675,000 = float 1,000,000 + cash sales 650,000 + pay-ins 200,000 − pay-outs
    // 45,000 − cash refunds 130,000. The counted 1,665,000 is 10,000 short of that, matching the
    // stored difference.
    ZReport r;
    r.shift.id = QStringLiteral("0193a1b2-7c4d-7e5f-8a9b-0c1d2e3f4a5b");
    r.shift.cashierId = QStringLiteral("staff-1");
    r.shift.cashierName = QStringLiteral("Chiamaka \u00c9ze");
    r.shift.openedAt = at(8, 0);
    r.shift.closedAt = at(18, 5);
    r.shift.openingFloatKobo = 1'000'000;
    r.shift.closingCountedCashKobo = 1'665'000;
    r.shift.expectedCashKobo = 1'675'000;
    r.shift.cashDifferenceKobo = -10'000;
    r.shift.totalCashSalesKobo = 650'000;
    r.shift.totalCardSalesKobo = 420'000;
    r.shift.totalTransferSalesKobo = 150'000;
    r.shift.totalCreditSalesKobo = 50'000;
    r.shift.status = QStringLiteral("CLOSED");
    r.shift.closingNotes = QStringLiteral("  Till short: coins  ");
    r.generatedAt = at(18, 6);
    r.salesCount = 42;
    // The four tender totals on the shift sum to this 1,270,000, and refundsByMethod below sums to
    // refundTotalKobo's 210,000, with its method names in mixed letter case.
    r.salesTotalKobo = 1'270'000;
    r.discountTotalKobo = 35'000;
    r.vatTotalKobo = 88'605;
    r.returnsCount = 5;
    r.refundTotalKobo = 210'000;
    r.refundsByMethod = {{"CASH", 130'000},
                         {"STORE_CREDIT", 50'000},
                         {"card_reversal", 20'000},
                         {"Voucher", 10'000}};
    r.payInsKobo = 200'000;
    r.payOutsKobo = 45'000;
    r.cashRefundsKobo = 130'000;
    r.expectedCashKobo = 1'675'000;
    r.noSaleCount = 3;
    r.voidedQuantity = 5;
    r.voidedValueKobo = 330'000;
    r.clearedCarts = 1;
    return r;
}

// Nothing happened yet: no optional row shows.
ZReport openReport() {
    ZReport r;
    r.shift.id = QStringLiteral("shift-2");
    r.shift.cashierId = QStringLiteral("staff-2");
    r.shift.cashierName = QStringLiteral("Ada Obi");
    r.shift.openedAt = at(8, 0);
    r.shift.openingFloatKobo = 500'000;
    r.shift.status = QStringLiteral("OPEN");
    // Notes made only of spaces count as no notes, so no notes row shows.
    r.shift.closingNotes = QStringLiteral("   ");
    r.generatedAt = at(9, 30);
    r.expectedCashKobo = 500'000;
    return r;
}

// Header lines with surrounding spaces, plus one line of spaces alone, passed with the closed
// report.
const QStringList kHeader{QStringLiteral("  12 Allen Avenue, Ikeja "), QStringLiteral("  "),
                          QStringLiteral("+234 801 000 0000"), QStringLiteral("TIN: 1234-5678")};

// Returns the first line whose text begins with start, or null; the pointer points into lines and
// is valid only while that list lives.
const ZLine* findLine(const QList<ZLine>& lines, const QString& start) {
    for (const ZLine& line : lines)
        if (line.text.startsWith(start)) return &line;
    return nullptr;
}

}  // namespace

TEST(ZReportLayoutTest, PaperWidthChoosesTheColumns) {
    // Widths of 59 and up give 42 columns, 58 gives 32, and a default layout gives 42.
    EXPECT_EQ(ZReportLayout::forPaperWidth(80).columns(), 42);
    EXPECT_EQ(ZReportLayout::forPaperWidth(59).columns(), 42);
    EXPECT_EQ(ZReportLayout::forPaperWidth(58).columns(), 32);
    EXPECT_EQ(ZReportLayout().columns(), 42);
}

TEST(ZReportLayoutTest, PreviewAndBytesMatchTheGoldens) {
    struct Case {
        ZReport report;
        QStringList header;
        std::optional<QString> storeName;
        const char* name;
    };
    // Each case is laid out at 42 and 32 columns, and its goldens are named
    // z_report_<name>_<width> with .txt and .bin.
    const Case cases[] = {
        {closedReport(), kHeader, QStringLiteral("  Mama Put Stores "), "closed"},
        {openReport(), {}, std::nullopt, "open"},
    };
    for (const Case& c : cases) {
        for (int width : {42, 32}) {
            const QString stem =
                QStringLiteral("z_report_%1_%2").arg(QLatin1String(c.name)).arg(width);
            SCOPED_TRACE(stem.toStdString());
            const ZReportLayout layout(width);
            const QList<ZLine> lines = layout.lines(c.report, c.header, c.storeName);
            // The text golden is read as Latin-1, so the preview must equal that decoding
            // character for character.
            EXPECT_EQ(layout.preview(lines), QString::fromLatin1(golden(stem + ".txt")));
            EXPECT_EQ(layout.escPos(lines), golden(stem + ".bin"));
        }
    }
}

TEST(ZReportLayoutTest, TheCountedVerdict) {
    struct Case {
        qint64 counted;
        std::optional<qint64> storedDifference;
        QString line;
    };
    // Expected cash 16,750.00.
    const Case cases[] = {
        {1'675'000, 0, "Balanced" + QString(26, ' ') + "NGN 0.00"},
        {1'665'000, std::nullopt, "SHORT" + QString(26, ' ') + "NGN -100.00"},
        {1'700'000, std::nullopt, "OVER" + QString(28, ' ') + "NGN 250.00"},
        // The stored difference wins over counted − expected.
        {1'700'000, -1, "SHORT" + QString(28, ' ') + "NGN -0.01"},
    };
    // Each verdict fills 42 columns, with the label on the left and the amount on the right. For
    // example, SHORT (5) + 26 spaces + NGN -100.00 (11) = 42 for a count of 1,665,000 against
    // 1,675,000, a 10,000 kobo shortfall; 1,700,000 gives OVER by 25,000, shown as NGN 250.00.
    for (const Case& c : cases) {
        ZReport report = closedReport();
        report.shift.closingCountedCashKobo = c.counted;
        report.shift.cashDifferenceKobo = c.storedDifference;
        const QList<ZLine> lines = ZReportLayout(42).lines(report, {}, {});
        // The first four characters of the expected line are enough to find it: Bala, SHOR or
        // OVER.
        const ZLine* verdict = findLine(lines, c.line.left(4));
        ASSERT_NE(verdict, nullptr) << c.line.toStdString();
        EXPECT_EQ(verdict->text, c.line);
        EXPECT_EQ(verdict->style, ZLineStyle::bold);
    }
}

TEST(ZReportLayoutTest, PairsKeepOneSpaceAndCountCharactersBeforeFolding) {
    ZReport report = openReport();
    report.shift.cashierName = QStringLiteral("Oluwaseun Adebayo-Williams \u00c9z\u00e9");
    for (int width : {42, 32}) {
        const ZReportLayout layout(width);
        // A store name of whitespace alone falls back to the bold QUILLO heading, as the first
        // line shows.
        const QList<ZLine> lines = layout.lines(report, {}, QStringLiteral(" \t "));
        EXPECT_EQ(lines.front(), (ZLine{"QUILLO", ZLineStyle::bold, true}));
        const ZLine* cashier = findLine(lines, "Cashier ");
        ASSERT_NE(cashier, nullptr);
        // The name is 30 characters with Ézé counted as three, though it takes more bytes in
        // UTF-8; at 42 columns, 7 + 5 spaces + 30 = 42 exactly.
        if (width == 32) {
            // 7 + 30 characters pass 32: a single space.
            EXPECT_EQ(cashier->text, "Cashier Oluwaseun Adebayo-Williams \u00c9z\u00e9");
        } else {
            EXPECT_EQ(cashier->text,
                      "Cashier" + QString(5, ' ') + "Oluwaseun Adebayo-Williams \u00c9z\u00e9");
            EXPECT_EQ(cashier->text.size(), 42);
        }
        const QString preview = layout.preview(lines);
        // The preview turns the accented letters into plain E and e and never prints the naira
        // sign.
        EXPECT_TRUE(preview.contains("Adebayo-Williams Eze")) << preview.toStdString();
        EXPECT_FALSE(preview.contains(QChar(0x20A6)));
    }
    // A pair exactly reaching the width also keeps its space.
    report.shift.cashierName = QString(34, 'x');
    const QList<ZLine> lines = ZReportLayout(42).lines(report, {}, {});
    EXPECT_EQ(findLine(lines, "Cashier")->text, "Cashier " + QString(34, 'x'));
}

TEST(ZReportLayoutTest, TitleAndRuleBytes) {
    const ZReportLayout narrow(32);
    const QByteArray bytes = narrow.escPos({ZLine{"X REPORT - SHIFT OPEN", ZLineStyle::title, true},
                                            ZLine{"", ZLineStyle::rule, false}});
    // The expected bytes are an 11-byte start, the title text, a 9-byte block after it, a 32-dash
    // rule for the narrow layout, and a 9-byte ending that includes three line feeds.
    QByteArray expected("\x1b\x40\x1b\x61\x01\x1b\x45\x01\x1d\x21\x01", 11);
    expected += "X REPORT - SHIFT OPEN\n";
    expected += QByteArray("\x1d\x21\x00\x1b\x45\x00\x1b\x61\x00", 9);
    expected += QByteArray(32, '-') + "\n";
    expected += QByteArray("\x1b\x61\x00\n\n\n\x1d\x56\x00", 9);
    EXPECT_EQ(bytes, expected);
    // The 21-character title is centred in the preview with the left padding rounded down: (32 −
    // 21) / 2 = 5 spaces.
    EXPECT_TRUE(narrow.preview({ZLine{"X REPORT - SHIFT OPEN", ZLineStyle::title, true}})
                    .startsWith(QString(5, ' ') + "X"));
    // At 42 columns, (42 − 21) / 2 = 10 spaces. In the last check the escape byte in the text is
    // dropped while the d after it stays as text, so after the normal line's 5-byte start come a,
    // d, z and the newline.
    EXPECT_TRUE(ZReportLayout(42)
                    .preview({ZLine{"X REPORT - SHIFT OPEN", ZLineStyle::title, true}})
                    .startsWith(QString(10, ' ') + "X"));
    // A data text cannot smuggle a printer command in.
    EXPECT_EQ(narrow.escPos({ZLine{"a\x1b\x64z", ZLineStyle::normal, false}}).mid(5, 4),
              QByteArray("adz\n"));
}
