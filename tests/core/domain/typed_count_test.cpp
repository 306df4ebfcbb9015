/*
 * Checks typedCount: blanks around the number and a leading sign are accepted, while empty text, a
 * lone sign, a decimal, inner blanks and a number too large to hold give no value.
 */
#include "core/domain/typed_count.h"

#include <gtest/gtest.h>

using namespace quillo;

TEST(TypedCountTest, WholeNumbersWithSignAndBlanks) {
    EXPECT_EQ(typedCount(" 5 "), 5);
    EXPECT_EQ(typedCount("-1"), -1);
    EXPECT_EQ(typedCount("+7"), 7);
    EXPECT_EQ(typedCount(""), std::nullopt);
    EXPECT_EQ(typedCount("1.5"), std::nullopt);
    EXPECT_EQ(typedCount("+"), std::nullopt);
    EXPECT_EQ(typedCount("1 0"), std::nullopt);
    EXPECT_EQ(typedCount("99999999999999999999"), std::nullopt);
}
