/*
 * Table tests of PromotionEngine::evaluate with exact expected figures, a test that the engine
 * reads its clock on every call, and direct checks of splitTaxAmounts. Each EngineCase lists
 * promotions, an optional customer, cart lines, points asked and tax settings; expectEvaluation
 * then compares every figure of the result and the applied labels with the case's Expected.
 */
#include "features/promotions/domain/promotion_engine.h"

#include "core/domain/clock.h"
#include "features/promotions/domain/engine_fixtures.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace quillo {
namespace {

using test::customer;
using test::line;
using test::promotion;

// Every figure defaults to 0 and the labels to none, so a case names only what is non-zero and
// `{}` expects a cart priced to nothing.
struct Expected {
    // All reductions together: wholesale savings, promotions, the tier discount and points value;
    // in the last case 2000 + 1000 + 525 + 500 = 4025.
    qint64 discount = 0;
    // Each point is worth 100 kobo in these cases: 25 points redeem 2500 and 5 points 500.
    qint64 pointsValue = 0;
    // The least of points asked, the balance and what the remaining amount covers: asked 50,
    // balance 30, and 2550 kobo left covers 25.
    qint64 pointsRedeemed = 0;
    // Nothing is earned without a customer or on a net of 0.
    qint64 pointsEarned = 0;
    // Gross less discount; the discount is capped at the gross, so two 80,000 promotions on
    // 100,000 leave a net of 0 with nothing to tax, redeem or earn.
    qint64 net = 0;
    // Inclusive VAT is carved out of the price: 10,750 × 750 / 10,750 = 750. Exclusive VAT is
    // added and rounded: 1010 × 7.5% = 75.75 → 76.
    qint64 vat = 0;
    // Inclusive with both rates, one tax is rounded on the combined 950 bps, 10,000 × 950 / 10,950
    // ≈ 867.6 → 868, and split 685 VAT and 183 sales tax; exclusive, each is rounded on its own,
    // so 3000 gives 225 and 60.
    qint64 salesTax = 0;
    // Equal to net when tax is inclusive, net plus both taxes when exclusive: 3000 + 225 + 60 =
    // 3285.
    qint64 total = 0;
    // One label per applied reduction; a reduction worth 0 leaves none, while a volume amount
    // leaves one per qualifying line.
    QStringList labels{};
};

struct EngineCase {
    const char* name;
    std::vector<Promotion> promotions{};
    std::optional<Customer> customer{};
    std::vector<CheckoutLine> lines{};
    qint64 pointsAsked = 0;
    qint64 salesTaxBps = 0;
    // Inclusive tax is the default; exclusive cases set this to false.
    bool taxInclusive = true;
    // Only the taxable share of the discounted net is taxed: with half the gross taxable, 18,000 ×
    // 10,000 / 20,000 = 9000 at 7.5% gives 675.
    qint64 vatBps = 0;
    Expected expected;
};

void expectEvaluation(const PromotionEvaluation& got, const Expected& want) {
    EXPECT_EQ(got.discountKobo, want.discount);
    EXPECT_EQ(got.pointsValueKobo, want.pointsValue);
    EXPECT_EQ(got.pointsRedeemed, want.pointsRedeemed);
    EXPECT_EQ(got.pointsEarned, want.pointsEarned);
    EXPECT_EQ(got.netKobo, want.net);
    EXPECT_EQ(got.vatKobo, want.vat);
    EXPECT_EQ(got.salesTaxKobo, want.salesTax);
    EXPECT_EQ(got.totalKobo, want.total);
    QStringList labels;
    for (const AppliedPromotion& applied : got.applied) labels.append(applied.label);
    EXPECT_EQ(labels, want.labels);
    // The notes must be the labels joined by ", ", so both views of the applied list agree.
    EXPECT_EQ(got.notes, want.labels.join(QStringLiteral(", ")));
}

TEST(PromotionEngineTest, PricesEveryCaseOfTheRules) {
    FakeClock clock;
    const QDateTime now = clock.now();
    const PromotionEngine engine(clock);
    const auto percentOff = [](const QString& name, double percent,
                               test::PromotionOptions options = {}) {
        options.percent = percent;
        return promotion(name, QStringLiteral("PERCENTAGE"), options);
    };
    const auto fixedOff = [](const QString& name, qint64 amount,
                             test::PromotionOptions options = {}) {
        options.amount = amount;
        return promotion(name, QStringLiteral("FIXED"), options);
    };
    // Only rice's wholesale price lies below its selling price: 200 saved on each of 2 units gives
    // 400. Beans at an equal price, salt above it, sugar at 0 and milk without one get nothing, so
    // the gross of 3100 falls to 2700 with one label.
    const std::vector<CheckoutLine> wholesaleCart = {
        line("rice", 1000, 2, {.wholesale = 800}),
        line("beans", 500, 1, {.wholesale = 500}),
        line("salt", 300, 1, {.wholesale = 400}),
        line("sugar", 200, 1, {.wholesale = 0}),
        line("milk", 100, 1),
    };

    // Each promotion takes its share of the gross: two 10% deals on 1000 give 200, and a minimum
    // spend of 2000 holds on a gross of exactly 2000 despite another 500 off. Buy 2 get 1 frees
    // one unit per 3 bought, so 5 give 1 and 8 give 2. Percentages round to nearest (15 × 10% =
    // 1.5 → 2) while tier percentages truncate (9999 × 5% = 499.95 → 499). In the last case the
    // platinum 7.5% applies to the 7000 left after wholesale and Welcome, giving 525.
    const std::vector<EngineCase> cases = {
        {.name = "an empty cart prices to nothing",
         .promotions = {fixedOff("Welcome", 100)},
         .customer = customer("GOLD", 500),
         .lines = {},
         .pointsAsked = 10,
         .vatBps = 750,
         .expected = {}},
        {.name = "a cart of free items prices to nothing",
         .promotions = {fixedOff("Welcome", 100)},
         .customer = customer("GOLD", 500),
         .lines = {line("a", 0, 3), line("b", 0, 1)},
         .pointsAsked = 10,
         .vatBps = 750,
         .expected = {}},
        {.name = "a wholesale group in lower case pays wholesale below the selling price only",
         .customer = customer("BRONZE", 0, "wholesale"),
         .lines = wholesaleCart,
         .expected = {.discount = 400, .net = 2700, .total = 2700, .labels = {"Wholesale (rice)"}}},
        {.name = "a retail customer pays selling prices",
         .customer = customer("BRONZE", 0, "RETAIL"),
         .lines = wholesaleCart,
         .expected = {.net = 3100, .total = 3100}},
        {.name = "10 % of 15 kobo rounds half away from zero to 2",
         .promotions = {percentOff("Ten off", 10)},
         .lines = {line("gum", 15, 1)},
         .expected = {.discount = 2, .net = 13, .total = 13, .labels = {"Ten off"}}},
        {.name = "10 % of 4 kobo is nothing and leaves no label",
         .promotions = {percentOff("Ten off", 10)},
         .lines = {line("gum", 4, 1)},
         .expected = {.net = 4, .total = 4}},
        {.name = "buy 2 get 1 on 5 units gives 1 free",
         .promotions = {promotion("Three for two", "BUY_X_GET_Y", {.buy = 2, .get = 1})},
         .lines = {line("soap", 100, 5)},
         .expected =
             {.discount = 100, .net = 400, .total = 400, .labels = {"Three for two (1 free)"}}},
        {.name = "buy 2 get 1 on 8 units gives 2 free",
         .promotions = {promotion("Three for two", "BUY_X_GET_Y", {.buy = 2, .get = 1})},
         .lines = {line("soap", 100, 8)},
         .expected =
             {.discount = 200, .net = 600, .total = 600, .labels = {"Three for two (2 free)"}}},
        {.name = "volume with a percentage and an amount uses the percentage",
         .promotions = {promotion("Bulk", "VOLUME",
                                  {.percent = 10, .amount = 50, .minimumQuantity = 3})},
         .lines = {line("oil", 1000, 4), line("flour", 1000, 2)},
         .expected = {.discount = 400, .net = 5600, .total = 5600, .labels = {"Bulk (Qty >= 3)"}}},
        {.name = "a volume amount is granted per line and capped at the line",
         .promotions = {promotion("Bulk", "VOLUME", {.amount = 5000, .minimumQuantity = 3})},
         .lines = {line("oil", 1000, 4), line("flour", 2000, 3)},
         .expected = {.discount = 9000,
                      .net = 1000,
                      .total = 1000,
                      .labels = {"Bulk (Qty >= 3)", "Bulk (Qty >= 3)"}}},
        {.name = "two fixed promotions beyond the gross are capped and leave nothing to earn",
         .promotions = {fixedOff("Promo A", 80000), fixedOff("Promo B", 80000)},
         .customer = customer("GOLD", 500),
         .lines = {line("kettle", 100000, 1)},
         .pointsAsked = 10,
         .vatBps = 750,
         .expected = {.discount = 100000, .labels = {"Promo A", "Promo B"}}},
        {.name = "the gold discount on 9,999 kobo truncates to 499",
         .customer = customer("GOLD"),
         .lines = {line("iron", 9999, 1)},
         .expected = {.discount = 499,
                      .pointsEarned = 1,
                      .net = 9500,
                      .total = 9500,
                      .labels = {"Gold VIP (5.0% Off)"}}},
        {.name = "points redeemed are limited by the balance and the remaining amount",
         .customer = customer("BRONZE", 30),
         .lines = {line("bread", 2550, 1)},
         .pointsAsked = 50,
         .expected = {.discount = 2500,
                      .pointsValue = 2500,
                      .pointsRedeemed = 25,
                      .net = 50,
                      .total = 50,
                      .labels = {"Points Redeemed (25 pts)"}}},
        {.name = "inclusive VAT 7.5 % of 10,750",
         .lines = {line("juice", 10750, 1)},
         .vatBps = 750,
         .expected = {.net = 10750, .vat = 750, .total = 10750}},
        {.name = "inclusive VAT and sales tax of 11,250",
         .lines = {line("juice", 11250, 1)},
         .salesTaxBps = 500,
         .vatBps = 750,
         .expected = {.net = 11250, .vat = 750, .salesTax = 500, .total = 11250}},
        {.name = "exclusive VAT of 1,010 rounds half up",
         .lines = {line("juice", 1010, 1)},
         .taxInclusive = false,
         .vatBps = 750,
         .expected = {.net = 1010, .vat = 76, .total = 1086}},
        {.name = "inclusive VAT and sales tax split the one rounded tax in proportion",
         .lines = {line("juice", 10000, 1)},
         .salesTaxBps = 200,
         .vatBps = 750,
         .expected = {.net = 10000, .vat = 685, .salesTax = 183, .total = 10000}},
        {.name = "exclusive VAT and sales tax are rounded each on its own",
         .lines = {line("juice", 3000, 1)},
         .salesTaxBps = 200,
         .taxInclusive = false,
         .vatBps = 750,
         .expected = {.net = 3000, .vat = 225, .salesTax = 60, .total = 3285}},
        {.name = "half the gross taxable taxes half the discounted net",
         .promotions = {fixedOff("Twenty off", 2000)},
         .lines = {line("radio", 10000, 1), line("yam", 10000, 1, {.isTaxable = false})},
         .taxInclusive = false,
         .vatBps = 750,
         .expected = {.discount = 2000,
                      .net = 18000,
                      .vat = 675,
                      .total = 18675,
                      .labels = {"Twenty off"}}},
        {.name = "silver earns 3 points on 25,000 kobo",
         .customer = customer("silver"),
         .lines = {line("fan", 25510, 1)},
         .expected = {.discount = 510,
                      .pointsEarned = 3,
                      .net = 25000,
                      .total = 25000,
                      .labels = {"Silver VIP (2.0% Off)"}}},
        {.name = "a walk-in earns no points",
         .lines = {line("fan", 25000, 1)},
         .expected = {.net = 25000, .total = 25000}},
        {.name = "future, expired and switched-off promotions are skipped",
         .promotions = {percentOff("Future", 10, {.start = now.addSecs(1)}),
                        percentOff("Expired", 10, {.end = now.addSecs(-1)}),
                        percentOff("Off", 10, {.active = false})},
         .lines = {line("cup", 1000, 1)},
         .expected = {.net = 1000, .total = 1000}},
        {.name = "a window that starts or ends this instant applies",
         .promotions = {percentOff("Starts now", 10, {.start = now, .end = now.addDays(1)}),
                        percentOff("Ends now", 10, {.start = now.addDays(-1), .end = now})},
         .lines = {line("cup", 1000, 1)},
         .expected =
             {.discount = 200, .net = 800, .total = 800, .labels = {"Starts now", "Ends now"}}},
        {.name = "a category target matches trimmed and without regard to case",
         .promotions = {percentOff("Drinks deal", 10,
                                   {.target = "CATEGORY", .targetId = "  Soft DRINKS "})},
         .lines = {line("cola", 1000, 1, {.category = "soft drinks"}),
                   line("water", 500, 1, {.category = " Soft Drinks"}), line("bread", 700, 1),
                   line("rice", 300, 1, {.category = "Grains"})},
         .expected = {.discount = 150, .net = 2350, .total = 2350, .labels = {"Drinks deal"}}},
        {.name = "a product target matches the id exactly, and none matching skips it",
         .promotions = {percentOff("Cola deal", 10, {.target = "product", .targetId = "cola"}),
                        fixedOff("Ghost", 100, {.target = "PRODUCT", .targetId = "ghost"})},
         .lines = {line("cola", 1000, 1), line("COLA", 500, 1)},
         .expected = {.discount = 100, .net = 1400, .total = 1400, .labels = {"Cola deal"}}},
        {.name = "a minimum spend is measured on the gross before discounts",
         .promotions = {fixedOff("Welcome", 500),
                        fixedOff("Big spender", 100, {.minimumSpend = 2001}),
                        fixedOff("Spend 2000", 100, {.minimumSpend = 2000})},
         .lines = {line("cup", 1000, 2)},
         .expected =
             {.discount = 600, .net = 1400, .total = 1400, .labels = {"Welcome", "Spend 2000"}}},
        {.name = "unknown type and target codes read as a percentage of every line",
         .promotions = {promotion("Mystery", "mystery", {.target = "everything", .percent = 10})},
         .lines = {line("cup", 1000, 1), line("plate", 500, 1, {.category = "Kitchen"})},
         .expected = {.discount = 150, .net = 1350, .total = 1350, .labels = {"Mystery"}}},
        {.name = "wholesale, promotions, tier and points apply in that order",
         .promotions = {fixedOff("Welcome", 1000)},
         .customer = customer("PLATINUM", 100, "WHOLESALE"),
         .lines = {line("rice", 10000, 1, {.wholesale = 8000})},
         .pointsAsked = 5,
         .vatBps = 750,
         .expected = {.discount = 4025,
                      .pointsValue = 500,
                      .pointsRedeemed = 5,
                      .pointsEarned = 1,
                      .net = 5975,
                      .vat = 417,
                      .total = 5975,
                      .labels = {"Wholesale (rice)", "Welcome", "Platinum VIP (7.5% Off)",
                                 "Points Redeemed (5 pts)"}}},
    };

    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectEvaluation(engine.evaluate(c.promotions, c.customer, c.lines, c.pointsAsked,
                                         c.salesTaxBps, c.taxInclusive, c.vatBps),
                         c.expected);
    }
}

TEST(PromotionEngineTest, ReadsTheClockAtEachEvaluation) {
    FakeClock clock;
    const PromotionEngine engine(clock);
    const std::vector<Promotion> promotions = {
        promotion("Weekend", "PERCENTAGE", {.percent = 10, .end = clock.now().addSecs(60)})};
    const std::vector<CheckoutLine> lines = {line("cup", 1000, 1)};

    // The promotion ends 60 seconds after the starting time: it applies at first, and after 61
    // seconds the same engine gives no discount, so it takes now from the clock at each call.
    EXPECT_EQ(engine.evaluate(promotions, std::nullopt, lines, 0, 0, true, 0).discountKobo, 100);
    clock.advanceMs(61'000);
    EXPECT_EQ(engine.evaluate(promotions, std::nullopt, lines, 0, 0, true, 0).discountKobo, 0);
}

TEST(PromotionEngineTest, SplitTaxAmountsTakesTheSalesTaxRateFirst) {
    // The sales tax rate comes first among the arguments, but the pair holds VAT first, then sales
    // tax: 11,250 inclusive gives 750 and 500, and a sales tax rate of 0 gives 0 sales tax.
    EXPECT_EQ(splitTaxAmounts(500, true, 11250, 750), std::make_pair(qint64{750}, qint64{500}));
    EXPECT_EQ(splitTaxAmounts(200, false, 3000, 750), std::make_pair(qint64{225}, qint64{60}));
    EXPECT_EQ(splitTaxAmounts(0, true, 10750, 750), std::make_pair(qint64{750}, qint64{0}));
}

}  // namespace
}  // namespace quillo
