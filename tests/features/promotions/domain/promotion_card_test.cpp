/*
 * Tests PromotionCard::of, which turns a Promotion into the display fields of a card: name, badge,
 * summary, target, minimum spend and date window. Each table case builds a promotion named "Deal"
 * through the fixtures' promotion() and checks the fields its test is about.
 */
#include "features/promotions/domain/promotion_card.h"

#include "features/promotions/domain/engine_fixtures.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using test::promotion;
using test::PromotionOptions;

TEST(PromotionCardTest, SummarisesEachTypeWithMissingNumbersAs0) {
    struct Case {
        const char* type;
        PromotionOptions options;
        const char* badge;
        QString summary;
    };
    // Percentages show at least one decimal (10 → "10.0%", 12.5 → "12.5%") except a missing one,
    // which shows "0%". Kobo amounts show as naira with two decimals and thousands separators:
    // 50,000 → ₦500.00, 150,000 → ₦1,500.00. A volume deal whose percent is 0 falls back to its
    // amount, and a missing get quantity shows as 0.
    const Case cases[] = {
        {"PERCENTAGE", {.percent = 12.5}, "Percentage Off", "12.5% off"},
        {"PERCENTAGE", {.percent = 10}, "Percentage Off", "10.0% off"},
        {"PERCENTAGE", {}, "Percentage Off", "0% off"},
        {"FIXED", {.amount = 50'000}, "Fixed Discount", "₦500.00 off"},
        {"FIXED", {}, "Fixed Discount", "₦0.00 off"},
        {"BUY_X_GET_Y", {.buy = 2, .get = 1}, "Buy X Get Y Free", "Buy 2 Get 1 Free"},
        {"BUY_X_GET_Y", {.buy = 3}, "Buy X Get Y Free", "Buy 3 Get 0 Free"},
        // Both a percent and an amount: the percent prices it, so the percent shows.
        {"VOLUME",
         {.percent = 12.5, .amount = 20'000, .minimumQuantity = 3},
         "Volume Discount",
         "12.5% off (min qty: 3)"},
        {"VOLUME",
         {.percent = 0, .amount = 150'000, .minimumQuantity = 6},
         "Volume Discount",
         "₦1,500.00 off (min qty: 6)"},
        {"VOLUME", {}, "Volume Discount", "₦0.00 off (min qty: 0)"},
        // Codes are read in any case; an unknown one is a percentage.
        {"fixed", {.amount = 100}, "Fixed Discount", "₦1.00 off"},
        {"MYSTERY", {.percent = 5}, "Percentage Off", "5.0% off"},
    };
    for (const Case& c : cases) {
        // Traced by the expected summary, since several cases share a type.
        SCOPED_TRACE(c.summary.toStdString());
        const PromotionCard card = PromotionCard::of(promotion("Deal", c.type, c.options));
        EXPECT_EQ(card.name, "Deal");
        EXPECT_EQ(card.badge, QString::fromUtf8(c.badge));
        EXPECT_EQ(card.summary, c.summary);
    }
}

TEST(PromotionCardTest, NamesTheTargetAndShowsAMinimumSpendOnlyAbove0) {
    struct Case {
        PromotionOptions options;
        QString target;
        std::optional<QString> minimumSpend;
    };
    // A missing target id shows "-", and a lower-case target code is still read. The minimum spend
    // appears only above 0: 0 gives none, 1 kobo gives ₦0.01.
    const Case cases[] = {
        {{}, "All Products", std::nullopt},
        {{.target = "CATEGORY", .targetId = "Drinks", .minimumSpend = 0},
         "Category: Drinks",
         std::nullopt},
        {{.target = "CATEGORY", .minimumSpend = 500'000},
         "Category: -",
         QStringLiteral("Min spend: ₦5,000.00")},
        {{.target = "PRODUCT", .targetId = "sku-77", .minimumSpend = 1},
         "Product ID: sku-77",
         QStringLiteral("Min spend: ₦0.01")},
        {{.target = "PRODUCT"}, "Product ID: -", std::nullopt},
        {{.target = "category", .targetId = "Bakery"}, "Category: Bakery", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const PromotionCard card = PromotionCard::of(promotion("Deal", "PERCENTAGE", c.options));
        EXPECT_EQ(card.target, c.target);
        EXPECT_EQ(card.minimumSpend, c.minimumSpend);
    }
}

TEST(PromotionCardTest, ShowsAStoredWindowAsLocalDates) {
    // Built in local time, so each shows its own calendar day in every zone.
    const QDateTime start(QDate(2026, 3, 2), QTime(0, 30), Qt::LocalTime);
    const QDateTime end(QDate(2026, 12, 31), QTime(23, 59), Qt::LocalTime);
    EXPECT_EQ(PromotionCard::of(promotion("Deal", "PERCENTAGE", {})).window, std::nullopt);
    // Dates read day/month/year; with both ends set the parts are joined by two spaces, and with
    // neither the window is absent.
    EXPECT_EQ(PromotionCard::of(promotion("Deal", "PERCENTAGE", {.start = start})).window,
              QStringLiteral("From: 02/03/2026"));
    EXPECT_EQ(PromotionCard::of(promotion("Deal", "PERCENTAGE", {.end = end})).window,
              QStringLiteral("Until: 31/12/2026"));
    EXPECT_EQ(
        PromotionCard::of(promotion("Deal", "PERCENTAGE", {.start = start, .end = end})).window,
        QStringLiteral("From: 02/03/2026  Until: 31/12/2026"));
}

}  // namespace
}  // namespace quillo
