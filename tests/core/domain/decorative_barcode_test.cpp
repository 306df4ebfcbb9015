#include "core/domain/decorative_barcode.h"

#include <gtest/gtest.h>

#include <map>

using namespace quillo;

namespace {

TEST(DecorativeBarcodeTest, WidthsOfAShortAndALongReceiptNumber) {
    // 'R' = 82: 82 mod 3 + 1 = 2, 82 div 3 = 27 odd: 2, (82 div 5) mod 3 + 1 = 2, 82 div 7 = 11
    // odd: 2. '-' = 45: 1, 15 odd: 2, 9 mod 3 + 1 = 1, 6 even: 1. '1' = 49: 2, 16 even: 1,
    // 9 mod 3 + 1 = 1, 7 odd: 2.
    EXPECT_EQ(DecorativeBarcode::widths("R-1"),
              (QList<int>{2, 1, 1, 2, 2, 2, 2, 2, 1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 2, 1}));
    EXPECT_EQ(DecorativeBarcode::widths(""), (QList<int>{2, 1, 1, 2, 2, 1, 2, 1}));

    // The digits of a receipt number, worked out the same way.
    const std::map<QChar, QList<int>> digit = {{'0', {1, 1, 1, 1}}, {'1', {2, 1, 1, 2}},
                                               {'3', {1, 2, 2, 2}}, {'4', {2, 2, 2, 2}},
                                               {'7', {2, 1, 3, 2}}, {'9', {1, 2, 3, 1}}};
    const QString number = QStringLiteral("R-1773479107000");
    QList<int> expected{2, 1, 1, 2, 2, 2, 2, 2, 1, 2, 1, 1};
    for (QChar c : number.mid(2)) expected << digit.at(c);
    expected << 2 << 1 << 2 << 1;
    const QList<int> widths = DecorativeBarcode::widths(number);
    EXPECT_EQ(widths.size(), 4 + 15 * 4 + 4);
    EXPECT_EQ(widths, expected);
}

TEST(DecorativeBarcodeTest, BarsShareTheWidthLessTheMarginsInProportion) {
    // Bar 2, gap 1, bar 1, gap 2, bar 1 over 260 less 12 on each side: 236 / 7 per unit.
    const QList<QRectF> bars = DecorativeBarcode::bars({2, 1, 1, 2, 1}, QRectF(0, 0, 260, 44), 12);
    const qreal unit = 236.0 / 7;
    ASSERT_EQ(bars.size(), 3);
    EXPECT_DOUBLE_EQ(bars[0].left(), 12);
    EXPECT_DOUBLE_EQ(bars[0].width(), 2 * unit);
    EXPECT_DOUBLE_EQ(bars[1].left(), 12 + 3 * unit);
    EXPECT_DOUBLE_EQ(bars[1].width(), unit);
    EXPECT_DOUBLE_EQ(bars[2].left(), 12 + 6 * unit);
    EXPECT_DOUBLE_EQ(bars[2].right(), 248);
    for (const QRectF& bar : bars) EXPECT_DOUBLE_EQ(bar.height(), 44);

    // The settings screen's sample receipt: 220 less 10 on each side, placed from x = 80.
    const QList<QRectF> sample = DecorativeBarcode::bars({1, 1, 2}, QRectF(80, 5, 220, 36), 10);
    ASSERT_EQ(sample.size(), 2);
    EXPECT_DOUBLE_EQ(sample[0].left(), 90);
    EXPECT_DOUBLE_EQ(sample[0].width(), 50);
    EXPECT_DOUBLE_EQ(sample[1].left(), 190);
    EXPECT_DOUBLE_EQ(sample[1].width(), 100);
    EXPECT_DOUBLE_EQ(sample[1].top(), 5);
}

}  // namespace
