/*
 * Tests EscPosReceiptEncoder, which turns a ReceiptPrintDocument into the byte stream sent to a
 * receipt printer. Three golden files pin whole receipts; the other tests check one block at a
 * time on a minimal receipt. Fixtures build a full cash sale, a split-payment reprint and the bare
 * receipt. Encoders are made for 42 or 32 columns, either directly or from a paper width. The
 * checks cover the opening bytes with and without extra drawer bytes, the head block, local time,
 * aligned totals, optional discount, tax and loyalty lines, right-aligned item amounts, the
 * barcode length limit, footers, and control characters removed from data texts.
 */
#include "core/hardware/esc_pos_receipt_encoder.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

using quillo::EscPosReceiptEncoder;
using quillo::ReceiptPaymentPrintLine;
using quillo::ReceiptPrintDocument;
using quillo::ReceiptPrintLine;

namespace {

// Given as encode's second argument; the encoder inserts these five bytes unchanged right after
// its two opening bytes.
const QByteArray kKickPin2("\x1b\x70\x00\x19\xfa", 5);

// The data directory comes from a compile-time macro; a missing file records a failure and returns
// empty bytes, so the comparison that follows fails too.
QByteArray golden(const char* name) {
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing golden file " << name;
        return {};
    }
    return file.readAll();
}

// Bytes shown one per token, so a mismatch points at the byte that differs.
std::string dumpBytes(const QByteArray& bytes) {
    std::string out;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Printable ASCII is copied as is, any other byte shows as its decimal value in angle
        // brackets, and a line break follows each newline byte so gtest diffs line up by receipt
        // line.
        if (u >= 32 && u <= 126)
            out += static_cast<char>(u);
        else
            out += "<" + std::to_string(u) + ">";
        if (u == 10) out += "\n";
    }
    return out;
}

// Every printed text line ends in a single newline byte.
QByteArray line(const QByteArray& text) {
    return text + '\n';
}

// Receipts print local time, so the sale is made from a local clock reading.
ReceiptPrintDocument cashSale() {
    // Amounts add up: 150000 + 85000 + 180000 = 415000 subtotal, VAT at 7.5 % is 31125, and the
    // total 446125 is paid in full in cash. The store name, cashier and header lines carry padding
    // and one all-blank line, so the golden pins trimming and the dropping of blank lines.
    return {
        .receiptNumber = QStringLiteral("RCP-20240309-0042"),
        .completedAt = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)),
        .lines = {{2, QStringLiteral("Café Crème 250ml"), 150000},
                  {1, QStringLiteral("Àgbado – Roasted Corn"), 85000},
                  {3, QStringLiteral("Peak Milk 400g"), 180000}},
        .subtotalKobo = 415000,
        .vatKobo = 31125,
        .salesTaxKobo = 0,
        .salesTaxLabel = QStringLiteral("Sales Tax"),
        .totalKobo = 446125,
        .paymentMethod = QStringLiteral("cash"),
        .customerName = std::nullopt,
        .payments = {{QStringLiteral("cash"), 446125}},
        .storeName = QStringLiteral("  Mama Put Superstore  "),
        .headerLines = {QStringLiteral("12 Allen Avenue, Ikeja, Lagos"), QStringLiteral("   "),
                        QStringLiteral("Tel: 0803 555 0101"), QStringLiteral("TIN: 12345678-0001")},
        .cashierName = QStringLiteral(" Adaeze Okafor "),
        .footerLines = {QStringLiteral("Thank you for your patronage."), QStringLiteral("  "),
                        QStringLiteral(" Goods can be exchanged within 7 days ")},
        .showBarcode = true,
        .reprint = false,
    };
}

ReceiptPrintDocument reprintWithSplitPayment() {
    // The total is the subtotal 123456789 + 2500000 = 125956789, less the 50000 discount, plus
    // 12500 sales tax, giving 125919289. The three tenders, 100000000 + 20000000 + 5919289, come
    // to the same figure. Both footer lines are blank, so the default footer applies.
    return {
        .receiptNumber = QStringLiteral("RCP-0107"),
        .completedAt = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)),
        .lines = {{1, QStringLiteral("Rice 5kg “Premium”"), 123456789},
                  {12, QStringLiteral("Peak Milk Evaporated Tin 160g Carton"), 2500000}},
        .subtotalKobo = 125956789,
        .vatKobo = 0,
        .salesTaxKobo = 12500,
        .salesTaxLabel = QStringLiteral("  Lagos State Consumption Tax 5% "),
        .totalKobo = 125919289,
        .paymentMethod = QStringLiteral("split"),
        .customerName = QStringLiteral("  Chinedu Eze "),
        .payments = {{QStringLiteral("cash"), 100000000},
                     {QStringLiteral("card"), 20000000},
                     {QStringLiteral("transfer"), 5919289}},
        .discountKobo = 50000,
        .loyaltyPointsEarned = 12,
        .loyaltyPointsRedeemed = 100,
        .promoNotes = QStringLiteral("Buy 2 Get 1 Free — Rice"),
        .storeName = std::nullopt,
        .headerLines = {QStringLiteral("Till T-02")},
        .cashierName = std::nullopt,
        .footerLines = {QStringLiteral("   "), QString()},
        .showBarcode = true,
        .reprint = true,
    };
}

// The least a receipt can hold, for checking one block at a time.
ReceiptPrintDocument bare() {
    // Only the number, time and method are set; every other field keeps its default value.
    return {
        .receiptNumber = QStringLiteral("R1"),
        .completedAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)),
        .paymentMethod = QStringLiteral("cash"),
    };
}

// A default-constructed encoder uses 42 columns, as ChoosesColumnsByPaperWidth checks.
QByteArray encode42(const ReceiptPrintDocument& d) {
    return EscPosReceiptEncoder().encode(d);
}

}  // namespace

TEST(EscPosReceiptEncoderTest, MatchesTheGoldenReceipts) {
    // 80 mm paper gives 42 columns and 58 mm gives 32, matching the 42 and 32 in the golden file
    // names.
    const EscPosReceiptEncoder wide = EscPosReceiptEncoder::forPaperWidth(80);
    const EscPosReceiptEncoder narrow = EscPosReceiptEncoder::forPaperWidth(58);
    EXPECT_EQ(dumpBytes(wide.encode(cashSale())), dumpBytes(golden("receipt_42_cash_sale.bin")));
    EXPECT_EQ(dumpBytes(wide.encode(cashSale(), kKickPin2)),
              dumpBytes(golden("receipt_42_cash_sale_drawer.bin")));
    EXPECT_EQ(dumpBytes(narrow.encode(reprintWithSplitPayment())),
              dumpBytes(golden("receipt_32_reprint_split.bin")));
    // The same, byte for byte, in case the dump hides a difference.
    EXPECT_EQ(wide.encode(cashSale(), kKickPin2), golden("receipt_42_cash_sale_drawer.bin"));
    EXPECT_EQ(narrow.encode(reprintWithSplitPayment()), golden("receipt_32_reprint_split.bin"));
}

TEST(EscPosReceiptEncoderTest, ChoosesColumnsByPaperWidth) {
    EXPECT_EQ(EscPosReceiptEncoder().columns(), 42);
    // Any width up to and including 58 gives 32 columns, zero among them, and anything wider gives
    // 42.
    const std::pair<int, int> cases[] = {{0, 32}, {57, 32}, {58, 32}, {59, 42}, {80, 42}};
    for (const auto& [width, columns] : cases) {
        SCOPED_TRACE(width);
        const EscPosReceiptEncoder encoder = EscPosReceiptEncoder::forPaperWidth(width);
        EXPECT_EQ(encoder.columns(), columns);
        // The head rule is exactly as many dashes as there are columns and is followed by the
        // \x1b\x61 bytes that open the body; a run one dash longer must appear nowhere.
        EXPECT_TRUE(encoder.encode(bare()).contains(line(QByteArray(columns, '-')) + "\x1b\x61"));
        EXPECT_FALSE(encoder.encode(bare()).contains(QByteArray(columns + 1, '-')));
    }
}

TEST(EscPosReceiptEncoderTest, StartsWithInitialiseThenTheDrawerKick) {
    const QByteArray bytes = encode42(bare());
    // With no store name, QUILLO is printed as the store title between the opening bytes and the
    // \x1b\x45 bytes that follow it.
    EXPECT_TRUE(bytes.startsWith("\x1b@\x1b\x61\x01\x1b\x45\x01QUILLO\n\x1b\x45"));
    const QByteArray kicked = EscPosReceiptEncoder().encode(bare(), kKickPin2);
    EXPECT_EQ(kicked.mid(0, 2), QByteArray("\x1b@"));
    EXPECT_EQ(kicked.mid(2, 5), kKickPin2);
    // Apart from the five inserted bytes, the stream is byte for byte the same with and without
    // the kick.
    EXPECT_EQ(kicked.mid(7), bytes.mid(2));
    // Explicit length 6 keeps the final zero byte, which the const char* constructor would stop
    // at; the same holds for each three-byte sequence ending in \x00 below.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\n\n\n\x1dV\x00", 6)));
}

TEST(EscPosReceiptEncoderTest, PrintsTheHeadBlock) {
    ReceiptPrintDocument d = bare();
    // Whitespace-only store name, cashier and header lines are left out along with the empty
    // customer name, the remaining header line is trimmed, and the title falls back to QUILLO.
    d.storeName = QStringLiteral("  \t ");
    d.headerLines = {QStringLiteral(" "), QString(), QStringLiteral(" Ikeja ")};
    d.cashierName = QStringLiteral("   ");
    d.customerName = QStringLiteral("");
    // The sale time prints as dd/MM/yyyy HH:mm:ss, and the head ends with a full rule before the
    // body starts.
    const QByteArray expected = QByteArray("\x1b@\x1b\x61\x01\x1b\x45\x01") + line("QUILLO") +
                                QByteArray("\x1b\x45\x00", 3) + line("Ikeja") + line("R1") +
                                line("02/01/2025 03:04:05") + line(QByteArray(42, '-')) +
                                QByteArray("\x1b\x61\x00", 3);
    EXPECT_EQ(dumpBytes(encode42(d).left(expected.size())), dumpBytes(expected));
}

TEST(EscPosReceiptEncoderTest, PrintsTheLocalTimeOfTheSale) {
    ReceiptPrintDocument d = bare();
    // This instant is already the new year in zones east of UTC, so the expected text is built
    // from the machine's own local zone and holds under any zone the tests run in.
    d.completedAt = QDateTime::fromSecsSinceEpoch(1735689599, Qt::UTC);  // 2024-12-31 23:59:59Z
    const QString local =
        d.completedAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The leading newline makes the match a whole printed line, not the tail of another one.
    EXPECT_TRUE(encode42(d).contains("\n" + line(local.toLatin1()))) << local.toStdString();
}

TEST(EscPosReceiptEncoderTest, AReceiptWithoutItemsHasTwoRulesBeforeTheSubtotal) {
    // With no items, the rule that ends the head and the rule before the totals stand back to
    // back, with only the \x1b\x61\x00 bytes between them.
    const QByteArray rule = line(QByteArray(42, '-'));
    EXPECT_TRUE(
        encode42(bare()).contains(rule + QByteArray("\x1b\x61\x00", 3) + rule + "Subtotal"));
}

TEST(EscPosReceiptEncoderTest, AlignsTotalLines) {
    ReceiptPrintDocument d = bare();
    d.subtotalKobo = 123456;
    d.salesTaxKobo = 100;
    d.salesTaxLabel = QString(40, QLatin1Char('T'));
    d.payments = {{QStringLiteral("card"), 99}};
    const QByteArray bytes = encode42(d);
    // Label and amount are padded to fill the 42 columns: 8 + 22 + 12 = 42.
    EXPECT_TRUE(bytes.contains(line("Subtotal" + QByteArray(22, ' ') + "NGN 1,234.56")));
    // A 40-character label plus the 8-character amount would overflow 42 columns, so a single
    // space separates them and the line runs to 49.
    EXPECT_TRUE(bytes.contains(line(QByteArray(40, 'T') + " NGN 1.00")));
    // The tender name is upper-cased inside "Paid (…)": 11 + 23 + 8 = 42; with tenders present, no
    // "Payment:" line is printed.
    EXPECT_TRUE(bytes.contains(line("Paid (CARD)" + QByteArray(23, ' ') + "NGN 0.99")));
    EXPECT_FALSE(bytes.contains("Payment:"));

    // Padding counts the label as given, before folding.
    d.salesTaxLabel = QStringLiteral("₦ Levy");
    // "₦ Levy" counts as 6 characters, so padding is 42 − 6 − 8 = 28, yet the symbol prints as NGN
    // and the line ends up 44 long.
    EXPECT_TRUE(encode42(d).contains(line("NGN Levy" + QByteArray(28, ' ') + "NGN 1.00")));
}

TEST(EscPosReceiptEncoderTest, PrintsDiscountAndTaxLinesWhenTheyApply) {
    struct Case {
        const char* name;
        std::int64_t discount;
        std::optional<QString> notes;
        std::int64_t vat;
        std::int64_t salesTax;
        QString label;
        QByteArray expected;  // every line from the subtotal to the total
    };
    // With a zero subtotal, 8 + 26 + 8 = 42 columns.
    const QByteArray subtotal = line("Subtotal" + QByteArray(26, ' ') + "NGN 0.00");
    const QByteArray total =
        QByteArray("\x1b\x45\x01") + line("TOTAL" + QByteArray(29, ' ') + "NGN 0.00");
    // A zero VAT line appears only when neither tax applies: with sales tax alone it is left out,
    // and with VAT alone no sales-tax line is printed.
    const QByteArray vatZero = line("VAT" + QByteArray(31, ' ') + "NGN 0.00");
    // A discount prints as a negative amount, and its notes follow in parentheses, untrimmed, only
    // when the notes are non-empty. Notes with a zero discount print nothing. A blank sales-tax
    // label falls back to "Sales Tax", and a non-blank one is trimmed.
    const Case cases[] = {
        {"no discount, no tax", 0, QStringLiteral("Promo"), 0, 0, {}, subtotal + vatZero + total},
        {"discount without notes",
         50000,
         std::nullopt,
         0,
         0,
         {},
         subtotal + line("Discount" + QByteArray(23, ' ') + "NGN -500.00") + vatZero + total},
        {"discount with empty notes",
         50000,
         QString(),
         0,
         0,
         {},
         subtotal + line("Discount" + QByteArray(23, ' ') + "NGN -500.00") + vatZero + total},
        {"notes are not trimmed",
         1,
         QStringLiteral(" x "),
         0,
         0,
         {},
         subtotal + line("Discount" + QByteArray(25, ' ') + "NGN -0.01") + line("  ( x )") +
             vatZero + total},
        {"VAT only",
         0,
         {},
         750,
         0,
         QStringLiteral("Levy"),
         subtotal + line("VAT" + QByteArray(31, ' ') + "NGN 7.50") + total},
        {"sales tax with a blank label",
         0,
         {},
         0,
         500,
         QStringLiteral("  "),
         subtotal + line("Sales Tax" + QByteArray(25, ' ') + "NGN 5.00") + total},
        {"both taxes",
         0,
         {},
         750,
         500,
         QStringLiteral(" Levy "),
         subtotal + line("VAT" + QByteArray(31, ' ') + "NGN 7.50") +
             line("Levy" + QByteArray(30, ' ') + "NGN 5.00") + total},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptPrintDocument d = bare();
        d.discountKobo = c.discount;
        d.promoNotes = c.notes;
        d.vatKobo = c.vat;
        d.salesTaxKobo = c.salesTax;
        d.salesTaxLabel = c.label;
        const QByteArray bytes = encode42(d);
        // Slices from the subtotal label to the newline ending the total line, so each case
        // compares only that block.
        const qsizetype from = bytes.indexOf("Subtotal");
        const qsizetype to = bytes.indexOf("TOTAL");
        ASSERT_GE(from, 0);
        ASSERT_GT(to, from);
        const qsizetype end = bytes.indexOf('\n', to) + 1;
        EXPECT_EQ(dumpBytes(bytes.mid(from, end - from)), dumpBytes(c.expected));
    }
}

TEST(EscPosReceiptEncoderTest, PrintsLoyaltyOnlyWhenPointsMoved) {
    ReceiptPrintDocument d = bare();
    // 9 bytes of the zero total line plus the three that follow it, given with an explicit length
    // because of the trailing zero byte.
    const QByteArray afterTotal = QByteArray("NGN 0.00\n\x1b\x45\x00", 12);
    EXPECT_TRUE(encode42(d).contains(afterTotal + line("Payment: cash")));

    d.loyaltyPointsEarned = 7;
    // Either count being non-zero adds a rule and one loyalty line before the payment line; earned
    // points carry a plus sign, redeemed points none, and both amounts start in the same column.
    EXPECT_TRUE(encode42(d).contains(afterTotal + line(QByteArray(42, '-')) +
                                     line("Loyalty Pts Earned:   +7 pts") + line("Payment: cash")));
    d.loyaltyPointsEarned = 0;
    d.loyaltyPointsRedeemed = 1500;
    EXPECT_TRUE(encode42(d).contains(afterTotal + line(QByteArray(42, '-')) +
                                     line("Loyalty Pts Redeemed: 1500 pts") +
                                     line("Payment: cash")));
}

TEST(EscPosReceiptEncoderTest, PrintsTheStoredMethodWithoutTenders) {
    ReceiptPrintDocument d = bare();
    // With no tenders, the stored method is printed as given, with no change to its case.
    d.paymentMethod = QStringLiteral("transfer");
    EXPECT_TRUE(encode42(d).contains(line("Payment: transfer")));
    d.paymentMethod = QStringLiteral("Split");
    EXPECT_TRUE(encode42(d).contains(line("Payment: Split")));
}

TEST(EscPosReceiptEncoderTest, RightAlignsItemAmountsWithoutCutting) {
    ReceiptPrintDocument d = bare();
    // On 32 columns each amount goes on its own line, right-aligned: "NGN -500.00" is 11
    // characters after 21 blanks, and the 29-character huge amount gets 3. The 50-character name
    // is printed whole after "1 x ", not cut to the width.
    d.lines = {{1, QString(50, QLatin1Char('N')), -50000},
               {2, QStringLiteral("Huge"), 9'000'000'000'000'000'000}};
    const QByteArray bytes = EscPosReceiptEncoder(32).encode(d);
    EXPECT_TRUE(bytes.contains(line("1 x " + QByteArray(50, 'N')) +
                               line(QByteArray(21, ' ') + "NGN -500.00")));
    EXPECT_TRUE(bytes.contains(line("2 x Huge") + line("   NGN 90,000,000,000,000,000.00")));
}

TEST(EscPosReceiptEncoderTest, PrintsTheBarcodeOnlyForShortPrintableNumbers) {
    const QByteArray tail = QByteArray("\x1b\x61\x01", 3);
    struct Case {
        const char* name;
        QString number;
        int columns;
        QByteArray expected;  // between centring and the footer
    };
    const QByteArray thirty(30, '7');
    // A number up to 30 characters gets a barcode, and 31 gets none. The byte after \x1dkI is the
    // folded text length plus 2: 30 + 2 = 0x20, "R-1" 3 + 2 = 5, "Ndeg1 " 6 + 2 = 8, "A{C1" 4 + 2
    // = 6. On 32 columns the byte after \x1dw is 1 instead of 2. Text that folds to nothing gets
    // no barcode.
    const Case cases[] = {
        {"30 characters", QString::fromLatin1(thirty), 42,
         QByteArray("\x1dh\x3c\x1dw\x02\x1dH\x02\x1dkI\x20{B", 15) + line(thirty)},
        {"narrow module on 32 columns", QStringLiteral("R-1"), 32,
         QByteArray("\x1dh\x3c\x1dw\x01\x1dH\x02\x1dkI\x05{B", 15) + line("R-1")},
        {"folded before sending", QStringLiteral("N°1\t"), 42,
         QByteArray("\x1dh\x3c\x1dw\x02\x1dH\x02\x1dkI\x08{B", 15) + line("Ndeg1 ")},
        {"braces are sent as given", QStringLiteral("A{C1"), 42,
         QByteArray("\x1dh\x3c\x1dw\x02\x1dH\x02\x1dkI\x06{B", 15) + line("A{C1")},
        {"31 characters", QString(31, QLatin1Char('7')), 42, QByteArray()},
        {"folds to nothing", QStringLiteral("\r\n\x01"), 42, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptPrintDocument d = bare();
        d.receiptNumber = c.number;
        d.showBarcode = true;
        const QByteArray bytes = EscPosReceiptEncoder(c.columns).encode(d);
        // Takes the bytes between the last \x1b\x61\x01 and the default footer, which is where the
        // barcode block sits.
        const qsizetype from = bytes.lastIndexOf(tail) + tail.size();
        const qsizetype to = bytes.lastIndexOf("Thank you\n");
        EXPECT_EQ(dumpBytes(bytes.mid(from, to - from)), dumpBytes(c.expected));

        d.showBarcode = false;
        // With showBarcode off, no \x1dk command appears, whatever the number.
        EXPECT_FALSE(EscPosReceiptEncoder(c.columns).encode(d).contains("\x1dk"));
    }
}

TEST(EscPosReceiptEncoderTest, PrintsNonBlankFootersOrAThankYou) {
    ReceiptPrintDocument d = bare();
    const QByteArray end("\n\n\n\x1dV\x00", 6);
    // Footer lines holding only blanks count as absent, so the default "Thank you" is printed.
    d.footerLines = {QStringLiteral(" "), QStringLiteral("\t")};
    EXPECT_TRUE(encode42(d).endsWith(QByteArray("\x1b\x61\x01", 3) + line("Thank you") + end));
    // Non-blank footers are trimmed and printed in order, empty ones are skipped, and the default
    // "Thank you" is then left out.
    d.footerLines = {QStringLiteral(" See you soon "), QString(), QStringLiteral("Bye")};
    EXPECT_TRUE(encode42(d).endsWith(QByteArray("\x1b\x61\x01", 3) + line("See you soon") +
                                     line("Bye") + end));
}

// Control bytes in data texts could otherwise cut the paper, open the drawer or reset the
// printer mid-receipt.
TEST(EscPosReceiptEncoderTest, DataTextsCarryNoPrinterCommands) {
    ReceiptPrintDocument dirty = cashSale();
    ReceiptPrintDocument clean = cashSale();
    // Each clean text is its dirty one with the characters below 0x20 removed (ESC, GS, CR, LF,
    // BEL, NUL and 0x19); the printable characters that followed them stay, so a would-be command
    // leaves only its plain letters.
    dirty.storeName = QStringLiteral("Mama\x1b@ Put\x1dV\x00");
    clean.storeName = QStringLiteral("Mama@ PutV");
    dirty.lines[0].name = QStringLiteral("Cafe\x1bp\x00\x19\xfa");
    clean.lines[0].name = QStringLiteral("Cafe\x70\xfa");
    dirty.customerName = QStringLiteral("Ada\r\nEze\x07");
    clean.customerName = QStringLiteral("AdaEze");
    dirty.headerLines.append(
        QStringLiteral("\x1b\x21\x30"
                       "Big"));
    clean.headerLines.append(
        QStringLiteral("\x21\x30"
                       "Big"));
    dirty.footerLines.append(QStringLiteral("\x1dV\x01"));
    clean.footerLines.append(QStringLiteral("V"));
    // Whole receipts are compared, so a control character left in any of the five fields shows as
    // a difference.
    EXPECT_EQ(dumpBytes(encode42(dirty)), dumpBytes(encode42(clean)));
}
