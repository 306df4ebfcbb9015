/*
 * Tests printableAscii, which folds any text into characters 32 to 126. Accented Latin letters
 * lose their accents; typographic quotes, dashes, the ellipsis, degree, multiplication and naira
 * signs get ASCII spellings. Tabs and non-breaking spaces become spaces, while line breaks and
 * other control characters vanish. Anything else becomes one '?', whether it is a character
 * outside the basic plane, a lone surrogate or a surrogate in the wrong order.
 */
#include "core/hardware/printable_ascii.h"

#include <gtest/gtest.h>

using quillo::printableAscii;

TEST(PrintableAsciiTest, FoldsTextToPrintableAscii) {
    struct Case {
        QString input;
        const char* expected;
    };
    // ß and Æ have no fold, and while ÿ folds, the capital form U+0178 does not.
    const Case cases[] = {
        {QString(), ""},
        {QStringLiteral("Milk 1L ~{|}"), "Milk 1L ~{|}"},
        {QStringLiteral("₦1,500"), "NGN1,500"},
        {QStringLiteral("Café Crème"), "Cafe Creme"},
        {QStringLiteral("àáâãäå ÀÁÂÃÄÅ"), "aaaaaa AAAAAA"},
        {QStringLiteral("èéêë ÈÉÊË ìíîï ÌÍÎÏ"), "eeee EEEE iiii IIII"},
        {QStringLiteral("òóôõöø ÒÓÔÕÖØ ùúûü ÙÚÛÜ"), "oooooo OOOOOO uuuu UUUU"},
        {QStringLiteral("ñÑçÇýÿÝ"), "nNcCyyY"},
        {QStringLiteral("‘it’s’ “quoted”"), "'it's' \"quoted\""},
        {QStringLiteral("9–5 — open…"), "9-5 - open..."},
        {QStringLiteral("20°C"), "20degC"},
        {QStringLiteral("5 × 2"), "5 x 2"},
        {QStringLiteral("a\u00A0b"), "a b"},
        {QStringLiteral("a\tb"), "a b"},
        {QStringLiteral("a\nb"), "ab"},
        {QStringLiteral("a\r\nb"), "ab"},
        // Printer commands in data texts lose their control bytes.
        {QStringLiteral("a\x1b@b\x1dV\x01\x7f"), "a@bV"},
        {QString::fromUtf16(u"x\0y", 3), "xy"},
        {QStringLiteral("Straße"), "Stra?e"},
        {QStringLiteral("Æ€£¢"), "????"},
        {QStringLiteral("Молоко"), "??????"},
        {QStringLiteral("牛奶"), "??"},
        {QStringLiteral("ÿ\u0178"), "y?"},   // Ÿ is not in the table
        {QStringLiteral("ok 😀!"), "ok ?!"},  // one character outside the basic plane
        {QString::fromUtf16(u"a\xD800"
                            "b"),
         "a?b"},                                      // a lone surrogate
        {QString::fromUtf16(u"\xDC00\xD83D"), "??"},  // a pair in the wrong order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(printableAscii(c.input).toStdString(), c.expected);
    }
}

TEST(PrintableAsciiTest, NeverLeavesAnythingOutsidePrintableAscii) {
    QString everyUnit;
    // Covers every UTF-16 unit below 0x3000; the surrogate range lies above it and is covered by
    // the cases above.
    for (char16_t u = 0; u < 0x3000; ++u) everyUnit.append(QChar(u));
    for (const QChar c : printableAscii(everyUnit)) {
        ASSERT_GE(c.unicode(), 32);
        ASSERT_LE(c.unicode(), 126);
    }
}
