/*
 * Tests the three code types the promotions domain reads from stored text: customer tier,
 * promotion type and promotion target type. Each must round-trip its code through fromString, read
 * codes in any letter case, and fall back to a default for anything unknown.
 */
#include "features/promotions/domain/customer_tier.h"
#include "features/promotions/domain/promotion_target_type.h"
#include "features/promotions/domain/promotion_type.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(CustomerTierTest, CarriesItsCodeNameDiscountAndMultiplier) {
    struct Row {
        CustomerTier tier;
        const char* code;
        const char* name;
        int bps;
        double multiplier;
    };
    // Discounts are in basis points: 200 is 2.0%, 500 is 5.0% and 750 is 7.5%.
    const Row rows[] = {
        {CustomerTier::bronze, "BRONZE", "Bronze", 0, 1.0},
        {CustomerTier::silver, "SILVER", "Silver", 200, 1.25},
        {CustomerTier::gold, "GOLD", "Gold", 500, 1.5},
        {CustomerTier::platinum, "PLATINUM", "Platinum", 750, 2.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.tier.code(), QLatin1String(row.code));
        EXPECT_EQ(row.tier.displayName(), QLatin1String(row.name));
        EXPECT_EQ(row.tier.vipDiscountBps(), row.bps);
        EXPECT_EQ(row.tier.pointsMultiplier(), row.multiplier);
        EXPECT_EQ(CustomerTier::fromString(row.tier.code()), row.tier);
    }
}

// Letter case is ignored but whitespace is not: " GOLD" is unknown and reads as bronze, like the
// empty string.
TEST(CustomerTierTest, ReadsAnyCaseAndFallsBackToBronze) {
    EXPECT_EQ(CustomerTier::fromString("gold"), CustomerTier::gold);
    EXPECT_EQ(CustomerTier::fromString("Platinum"), CustomerTier::platinum);
    EXPECT_EQ(CustomerTier::fromString("sIlVeR"), CustomerTier::silver);
    EXPECT_EQ(CustomerTier::fromString(""), CustomerTier::bronze);
    EXPECT_EQ(CustomerTier::fromString(" GOLD"), CustomerTier::bronze);
    EXPECT_EQ(CustomerTier::fromString("DIAMOND"), CustomerTier::bronze);
}

TEST(PromotionTypeTest, RoundTripsItsCodesAndFallsBackToPercentage) {
    for (PromotionType type : {PromotionType::percentage, PromotionType::fixed,
                               PromotionType::buyXGetY, PromotionType::volume}) {
        EXPECT_EQ(PromotionType::fromString(type.code()), type);
        EXPECT_EQ(PromotionType::fromString(type.code().toLower()), type);
    }
    EXPECT_EQ(PromotionType(PromotionType::buyXGetY).code(), QLatin1String("BUY_X_GET_Y"));
    // The underscores are part of the code: without them the text is unknown and reads as a
    // percentage.
    EXPECT_EQ(PromotionType::fromString("BUYXGETY"), PromotionType::percentage);
    EXPECT_EQ(PromotionType::fromString(""), PromotionType::percentage);
}

TEST(PromotionTargetTypeTest, RoundTripsItsCodesAndFallsBackToAll) {
    for (PromotionTargetType target :
         {PromotionTargetType::all, PromotionTargetType::category, PromotionTargetType::product}) {
        EXPECT_EQ(PromotionTargetType::fromString(target.code()), target);
        EXPECT_EQ(PromotionTargetType::fromString(target.code().toLower()), target);
    }
    EXPECT_EQ(PromotionTargetType(PromotionTargetType::category).code(), QLatin1String("CATEGORY"));
    // An unknown target code reads as all.
    EXPECT_EQ(PromotionTargetType::fromString("BRAND"), PromotionTargetType::all);
}

}  // namespace
}  // namespace quillo
