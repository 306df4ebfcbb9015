/*
 * Tests BarcodeScannerBuffer, which gathers key texts stamped with times and, on submit, releases
 * the trimmed code only if the keys came fast enough. The cases pin each boundary. A gap of more
 * than 300 ms between keys drops what came before it, and a submit more than 600 ms after the last
 * key gives nothing and discards the code. Fewer than three characters after trimming also gives
 * nothing. clear forgets both the text and the last key time.
 */
#include "core/hardware/barcode_scanner_buffer.h"

#include <gtest/gtest.h>

using quillo::BarcodeScannerBuffer;

namespace {

// Fixed local base time; every key and submit time in the tests is given as milliseconds after it.
const QDateTime kStart(QDate(2026, 3, 1), QTime(9, 30));

QDateTime at(qint64 ms) {
    return kStart.addMSecs(ms);
}

// Types each character of text at the given times.
void type(BarcodeScannerBuffer& buffer, const QString& text, std::initializer_list<qint64> times) {
    // One time per character; an ASSERT inside this void helper ends only the helper, not the
    // calling test.
    ASSERT_EQ(static_cast<qsizetype>(times.size()), text.size());
    qsizetype i = 0;
    for (const qint64 t : times) buffer.addCharacter(text.mid(i++, 1), at(t));
}

}  // namespace

TEST(BarcodeScannerBufferTest, ReleasesAFastBurstTrimmedAndEmptiesItself) {
    BarcodeScannerBuffer buffer;
    type(buffer, " 5901234123457", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130});
    EXPECT_EQ(buffer.submit(at(150)), QStringLiteral("5901234123457"));
    EXPECT_EQ(buffer.submit(at(160)), std::nullopt);
}

TEST(BarcodeScannerBufferTest, KeyGapBoundary) {
    BarcodeScannerBuffer buffer;
    // C at 20 and D at 320 are exactly 300 ms apart, which still counts as one code.
    type(buffer, "ABCDEF", {0, 10, 20, 320, 330, 340});  // exactly 300 ms: one code
    EXPECT_EQ(buffer.submit(at(350)), QStringLiteral("ABCDEF"));

    // From C at 1020 to D at 1321 is 301 ms, so ABC is dropped and only DEF remains at submit.
    type(buffer, "ABCDEF", {1000, 1010, 1020, 1321, 1331, 1341});  // 301 ms: a new code
    EXPECT_EQ(buffer.submit(at(1350)), QStringLiteral("DEF"));
}

TEST(BarcodeScannerBufferTest, SubmitWindowBoundary) {
    BarcodeScannerBuffer buffer;
    type(buffer, "123", {0, 10, 20});
    // 620 − 20 = 600 ms since the last key, still inside the window.
    EXPECT_EQ(buffer.submit(at(620)), QStringLiteral("123"));  // exactly 600 ms

    type(buffer, "456", {1000, 1010, 1020});
    // Too late, and the failed submit also empties the buffer, so the next submit has nothing
    // either.
    EXPECT_EQ(buffer.submit(at(1621)), std::nullopt);  // 601 ms, and the code is gone
    EXPECT_EQ(buffer.submit(at(1622)), std::nullopt);
}

TEST(BarcodeScannerBufferTest, ReleasesOnlyCodesOfThreeCharactersAfterTrimming) {
    struct Case {
        const char* typed;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"AB", std::nullopt},
        {"AB ", std::nullopt},
        {" AB", std::nullopt},
        {"ABC", QStringLiteral("ABC")},
        {" A B ", QStringLiteral("A B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        BarcodeScannerBuffer buffer;
        const QString typed = QString::fromLatin1(c.typed);
        for (qsizetype i = 0; i < typed.size(); ++i) buffer.addCharacter(typed.mid(i, 1), at(i));
        // A single space inside the code survives, since only the ends are trimmed: " A B " gives
        // the three characters "A B".
        EXPECT_EQ(buffer.submit(at(100)), c.expected);
    }
}

TEST(BarcodeScannerBufferTest, EmptyBufferAndEmptyCharacters) {
    BarcodeScannerBuffer buffer;
    EXPECT_EQ(buffer.submit(at(0)), std::nullopt);

    // An empty text neither adds nor refreshes the last key time.
    type(buffer, "XYZ", {0, 10, 20});
    buffer.addCharacter(QString(), at(500));
    // 621 − 20 = 601 ms: the empty text at 500 did not count as a key, so the window has passed.
    EXPECT_EQ(buffer.submit(at(621)), std::nullopt);
}

TEST(BarcodeScannerBufferTest, AKeyStampedEarlierContinuesTheCode) {
    BarcodeScannerBuffer buffer;
    // C is stamped at 500, before B at 1010; a backwards step is not taken as a gap over 300 ms,
    // so C joins the code.
    type(buffer, "ABC", {1000, 1010, 500});
    EXPECT_EQ(buffer.submit(at(1000)), QStringLiteral("ABC"));
}

TEST(BarcodeScannerBufferTest, ClearForgetsTheCodeAndItsTime) {
    BarcodeScannerBuffer buffer;
    type(buffer, "ABC", {0, 10, 20});
    buffer.clear();
    EXPECT_EQ(buffer.submit(at(30)), std::nullopt);

    // With the last key time forgotten, a late first key does not count as a gap.
    buffer.addCharacter(QStringLiteral("1"), at(5000));
    type(buffer, "23", {5010, 5020});
    EXPECT_EQ(buffer.submit(at(5030)), QStringLiteral("123"));
}

TEST(BarcodeScannerBufferTest, AcceptsMultiCharacterKeyTexts) {
    BarcodeScannerBuffer buffer;
    // A key text longer than one character is appended whole.
    buffer.addCharacter(QStringLiteral("AB"), at(0));
    buffer.addCharacter(QStringLiteral("C"), at(10));
    EXPECT_EQ(buffer.submit(at(20)), QStringLiteral("ABC"));
}
