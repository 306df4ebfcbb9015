/*
 * Checks the fixed 7.5 % amounts of a parked cart, for whole orders and for single lines. They are
 * checked against worked cases and against a floating-point rule for every gross from 0 to 500,000
 * kobo, in both tax modes.
 */
#include "features/checkout/domain/held_cart_amounts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillo;

namespace {

// The rule as the held-orders list was first priced: floating point, 7.5 %, rounded half away
// from zero.
HeldCartAmounts inFloatingPoint(qint64 gross, bool taxInclusive) {
    if (taxInclusive) {
        // Inclusive prices already hold the tax, so the subtotal is the gross divided by 1.075 and
        // the VAT is what remains.
        const auto subtotal = static_cast<qint64>(std::round(gross / 1.075));
        return {subtotal, gross - subtotal, gross};
    }
    const auto vat = static_cast<qint64>(std::round(gross * 0.075));
    return {gross, vat, gross + vat};
}

TEST(HeldCartAmountsTest, FixedSevenAndAHalfPercent) {
    struct Case {
        qint64 gross;
        bool inclusive;
        HeldCartAmounts expected;
    };
    // For 2650 inclusive, 2650 / 1.075 = 2465.12 gives 2465 + 185; for 2650 exclusive, 198.75
    // rounds to 199.
    const Case cases[] = {
        {1075, true, {1000, 75, 1075}},
        {1000, false, {1000, 75, 1075}},
        {20, false, {20, 2, 22}},  // 1.5 rounds up
        {2650, true, {2465, 185, 2650}},
        {2650, false, {2650, 199, 2849}},
        {0, true, {0, 0, 0}},
        {0, false, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeldCartAmounts::of(c.gross, c.inclusive), c.expected)
            << c.gross << (c.inclusive ? " inclusive" : " exclusive");

    // Lines are taxed on their own: 150 + 35 inclusive, 161 + 38 exclusive.
    EXPECT_EQ(HeldCartAmounts::lineVatKobo(2150, true), 150);
    EXPECT_EQ(HeldCartAmounts::lineVatKobo(500, true), 35);
    EXPECT_EQ(HeldCartAmounts::lineVatKobo(2150, false), 161);
    EXPECT_EQ(HeldCartAmounts::lineVatKobo(500, false), 38);
}

TEST(HeldCartAmountsTest, IntegerRoundingAgreesWithTheFloatingPointRule) {
    // ASSERT stops at the first gross that disagrees, so one fault does not print half a million
    // failures.
    for (qint64 gross = 0; gross <= 500'000; ++gross) {
        for (bool inclusive : {true, false}) {
            ASSERT_EQ(HeldCartAmounts::of(gross, inclusive), inFloatingPoint(gross, inclusive))
                << gross << (inclusive ? " inclusive" : " exclusive");
        }
    }
    // A few far larger grosses check that the integer form still agrees when the sums run to many
    // digits.
    for (qint64 gross : {999'999'999LL, 123'456'789'012LL, 10'000'000'000'000LL}) {
        for (bool inclusive : {true, false})
            EXPECT_EQ(HeldCartAmounts::of(gross, inclusive), inFloatingPoint(gross, inclusive));
    }
}

}  // namespace
