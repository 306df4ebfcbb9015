/*
 * Checks that Latin1LineWriter turns text into printer bytes and reads them back. encode() keeps
 * Latin-1 characters, drops control characters and writes '?' for anything else. Layout calls pad
 * to the writer's width, counting characters only after that cleaning. previewText() shows a byte
 * stream as the paper would, skipping commands.
 */
#include "core/hardware/latin1_line_writer.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

// Takes bytes as ints so that zero and values above 127 can be listed plainly; each int is
// narrowed to char, so 250 becomes the byte 0xFA.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) out.append(static_cast<char>(v));
    return out;
}

}  // namespace

TEST(Latin1LineWriterTest, DataTextsKeepLatin1DropControlsAndMarkTheRest) {
    // The second case drops tab, newline, escape, 0x7f and 0x80 to 0x9f but keeps the '@' after
    // the escape; in the third, a character outside the basic plane becomes one '?', not two.
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("Caf\u00e9 \u00a3\u00ff"), QByteArray("Caf\xe9 \xa3\xff")},
        {QStringLiteral("a\tb\nc\rd\x1b@e\x7f\u0080\u009fz"), QByteArray("abcd@ez")},
        {QStringLiteral("\u20a6100 \U0001F600!"), QByteArray("?100 ?!")},
        {QString(), QByteArray()},
    };
    // Inside this loop the binding named bytes hides the helper function.
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(Latin1LineWriter::encode(text), bytes) << text.toStdString();
}

TEST(Latin1LineWriterTest, LayoutCountsCharactersAfterCleaning) {
    // At width 10 the first row leaves 10 - 1 - 2 = 7 spaces. "Label:" plus "12345" needs 11, so
    // it overflows but keeps one space. "abc" gets (10 - 3) / 2 = 3 spaces in front and none
    // after.
    Latin1LineWriter w(10);
    w.row(QStringLiteral("A\x1b"), QStringLiteral("\u00e91"));
    w.row(QStringLiteral("Label:"), QStringLiteral("12345"));
    w.rightAligned(QStringLiteral("\x07xyz"));
    w.centred(QStringLiteral("abc"));
    w.rule('=');
    EXPECT_EQ(w.take(), QByteArray("A       \xe9"
                                   "1\n"
                                   "Label: 12345\n"
                                   "       xyz\n"
                                   "   abc\n"
                                   "==========\n"));
}

TEST(Latin1LineWriterTest, CommandsAreTheirRawBytes) {
    // Each call adds only its own command, in call order and with no newline between them; feed(3)
    // adds three newline bytes.
    Latin1LineWriter w;
    w.initialise();
    w.alignCentre();
    w.bold(true);
    w.characterSize(2, 2);
    w.characterSize(1, 1);
    w.bold(false);
    w.alignLeft();
    w.feed(3);
    w.cut();
    EXPECT_EQ(w.take(), bytes({27, 64, 27, 97, 1,  27, 69, 1,  29, 33, 17, 29, 33,
                               0,  27, 69, 0,  27, 97, 0,  10, 10, 10, 29, 86, 0}));
}

TEST(Latin1LineWriterTest, PreviewShowsWhatThePaperShows) {
    // With 42 columns, the seven-character line gets (42 - 7) / 2 = 17 spaces and "TOTAL" gets 18,
    // so double size does not change the count. At width 12 they get 2 and 3 spaces, and "Ada"
    // with "NGN 1" fills the row exactly.
    Latin1LineWriter w(12);
    w.initialise();
    w.alignCentre();
    w.bold(true);
    w.text(QStringLiteral("Caf\u00e9 \u00cc\u00ff"));
    w.bold(false);
    w.characterSize(2, 2);
    w.text(QStringLiteral("TOTAL"));
    w.characterSize(1, 1);
    w.alignLeft();
    w.row(QStringLiteral("Ada"), QStringLiteral("NGN 1"));
    w.feed(2);
    w.cut();
    // Lines begun while centring stand in the middle of the paper's 42 columns.
    EXPECT_EQ(Latin1LineWriter::previewText(w.bytes()),
              QString(17, u' ') + QStringLiteral("Caf\u00e9 \u00cc\u00ff\n") + QString(18, u' ') +
                  QStringLiteral("TOTAL\nAda    NGN 1\n\n\n"));
    EXPECT_EQ(Latin1LineWriter::previewText(w.bytes(), 12),
              QStringLiteral("  Caf\u00e9 \u00cc\u00ff\n   TOTAL\nAda    NGN 1\n\n\n"));

    // Parameter bytes are skipped by count, so a value above 127 such as 250 is never shown as a
    // letter.
    const std::pair<QByteArray, QString> cases[] = {
        // The drawer kick, with its pulse time above 127.
        {bytes({27, 112, 0, 25, 250, 'H', 'i', 10}), QStringLiteral("Hi\n")},
        // The sale receipt's barcode set-up and symbol.
        {bytes({29, 104, 60, 29, 119, 2, 29, 72, 2, 29, 107, 73, 5, '{', 'B', 'R', '-', '1', 10}),
         QStringLiteral("\n")},
        {bytes({29, 107, 4, '1', '2', 0, 'x'}), QStringLiteral("x")},
        // A cut with a feed takes one more byte.
        {bytes({'a', 10, 29, 86, 66, 3}), QStringLiteral("a\n")},
        // An escape the till never writes loses its command byte only.
        {bytes({27, 'x', 'A', 10}), QStringLiteral("A\n")},
        // Other control bytes are not printed; Latin-1 letters are.
        {bytes({'a', 13, 9, 0, 0x7f, 0x85, 0x9f, 0xa0, 0xe9, 10}),
         QStringLiteral("a\u00a0\u00e9\n")},
        // A command cut short at the end.
        {bytes({'A', 29, 107, 73, 9, 'x'}), QStringLiteral("A")},
        {bytes({'A', 27}), QStringLiteral("A")},
        {QByteArray(), QString()},
    };
    // Failures print the input as hex, since most of it is not readable text.
    for (const auto& [printed, shown] : cases)
        EXPECT_EQ(Latin1LineWriter::previewText(printed), shown) << printed.toHex().toStdString();
}

TEST(Latin1LineWriterTest, AmountsAndDatesAsPrinted) {
    // The amount is in hundredths: 123456 shows as 1,234.56, and for -5 the sign follows the
    // prefix with the leading zero kept. Seconds are dropped, not rounded, so 07:04:59 prints as
    // 07:04.
    EXPECT_EQ(Latin1LineWriter::amountText(123456), "NGN 1,234.56");
    EXPECT_EQ(Latin1LineWriter::amountText(-5), "NGN -0.05");
    EXPECT_EQ(Latin1LineWriter::dateTimeText(QDateTime(QDate(2026, 1, 2), QTime(7, 4, 59))),
              "02/01/2026 07:04");
}
