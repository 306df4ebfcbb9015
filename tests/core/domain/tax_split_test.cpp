/*
 * Tests TaxSplit::of, which splits an amount into VAT and sales tax from two rates in basis points
 * and a flag saying whether the amount already includes tax. A table fixes edge cases: zero or
 * negative amounts give nothing, and a negative rate counts as 0 while the other rate still
 * applies. A sweep over 30,000 amounts at five rate pairs then checks half-up rounding for
 * exclusive taxes and for inclusive splits.
 */
#include "core/domain/tax_split.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(TaxSplitTest, SplitsAndRoundsEachCase) {
    struct Row {
        const char* name;
        qint64 amount;
        qint64 vatBps;
        qint64 salesTaxBps;
        bool inclusive;
        TaxSplit expected;
    };
    // Worked inclusive case: 10000 × 950 / 10950 = 867.58 rounds to 868 tax in all, VAT is 868 ×
    // 750 / 950 = 685.26, giving 685, and sales tax takes the other 183.
    const Row rows[] = {
        {"no amount", 0, 750, 200, true, {0, 0}},
        {"negative amount", -500, 750, 200, false, {0, 0}},
        {"both rates 0", 1000, 0, 0, false, {0, 0}},
        {"negative rates count as 0", 1000, -750, -200, true, {0, 0}},
        {"exclusive 7.5 % of 100 rounds up", 100, 750, 0, false, {8, 0}},
        {"exclusive 7.5 % of 1,010", 1010, 750, 0, false, {76, 0}},
        {"exclusive rates round on their own", 3000, 750, 200, false, {225, 60}},
        {"exclusive halves round up", 2, 2500, 2500, false, {1, 1}},
        {"exclusive with a negative sales tax", 3000, 750, -200, false, {225, 0}},
        {"inclusive VAT only", 10750, 750, 0, true, {750, 0}},
        {"inclusive sales tax only", 10750, 0, 750, true, {0, 750}},
        {"inclusive both", 11250, 750, 500, true, {750, 500}},
        {"inclusive both in proportion", 10000, 750, 200, true, {685, 183}},
        {"inclusive halves round up", 3, 5000, 5000, true, {1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TaxSplit::of(row.amount, row.vatBps, row.salesTaxBps, row.inclusive),
                  row.expected);
    }
}

// True when result is numerator / denominator rounded to the nearest whole number, halves up.
bool roundedHalfUp(qint64 result, qint64 numerator, qint64 denominator) {
    // result is within half a unit of numerator / denominator exactly when -denominator < 2 ×
    // (result × denominator − numerator) ≤ denominator. The strict lower bound and inclusive upper
    // bound send an exact half upward.
    const qint64 twiceError = 2 * (result * denominator - numerator);
    return twiceError > -denominator && twiceError <= denominator;
}

// Every tax is the nearest whole kobo to the exact figure, halves going up, and an inclusive
// split always adds up to the one rounded tax of the amount.
TEST(TaxSplitTest, RoundsToTheNearestKoboOverARangeOfAmounts) {
    const std::pair<qint64, qint64> rates[] = {
        {750, 0}, {0, 500}, {750, 200}, {1, 9999}, {333, 77}};
    for (const auto& [v, s] : rates) {
        const qint64 r = v + s;
        for (qint64 amount = 1; amount <= 30000; ++amount) {
            const auto where = testing::Message() << amount << " at " << v << "+" << s;
            const TaxSplit out = TaxSplit::of(amount, v, s, false);
            // Exclusive taxes are each rounded on their own from amount × rate / 10000.
            EXPECT_TRUE(roundedHalfUp(out.vatKobo, amount * v, 10000)) << where;
            EXPECT_TRUE(roundedHalfUp(out.salesTaxKobo, amount * s, 10000)) << where;

            const TaxSplit in = TaxSplit::of(amount, v, s, true);
            // An inclusive amount already holds tax at r on the net price, so its total tax is
            // amount × r / (10000 + r), rounded.
            EXPECT_TRUE(roundedHalfUp(in.totalKobo(), amount * r, r + 10000)) << where;
            // VAT is its v / r share of the rounded total, rounded again; sales tax is only
            // required not to go negative.
            EXPECT_TRUE(roundedHalfUp(in.vatKobo, v * in.totalKobo(), r)) << where;
            EXPECT_GE(in.salesTaxKobo, 0) << where;
        }
    }
}

}  // namespace
}  // namespace quillo
