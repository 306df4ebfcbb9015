/*
 * Checks PromotionEngine::evaluate against rules that hold for any input, over 5000 rounds of
 * carts, promotions, customers and tax rates drawn by a seeded CartGenerator. Each round
 * recomputes the gross from selling prices, then asserts non-negative figures, a discount within
 * the gross, net as gross less discount, redemption within the balance, no tax where nothing can
 * be taxed, the inclusive or exclusive total, and that a second evaluation returns the same
 * result.
 */
#include "features/promotions/domain/promotion_engine.h"

#include "core/domain/clock.h"
#include "features/promotions/domain/engine_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quillo {
namespace {

// Random carts and promotions within a till's reach (no amount near 64-bit overflow), with the
// odd values the stored rows can hold: unknown codes, missing or negative figures, windows on
// either side of now, and categories differing only in case and blanks.
class CartGenerator {
public:
    explicit CartGenerator(QDateTime now) : now_(std::move(now)) {}

    // Up to 12 lines, so empty carts occur; one price in ten is 0, and a wholesale price may run
    // up to 1000 kobo above the selling price.
    std::vector<CheckoutLine> lines() {
        std::vector<CheckoutLine> out;
        const int count = between(0, 12);
        for (int i = 0; i < count; ++i) {
            test::ProductOptions options;
            options.isTaxable = chance(2, 3);
            options.category = pick<std::optional<QString>>({std::nullopt, QStringLiteral("Drinks"),
                                                             QStringLiteral(" drinks "),
                                                             QStringLiteral("Food"), QString()});
            const qint64 price = chance(1, 10) ? 0 : between(1, 2'000'000);
            if (chance(1, 2)) options.wholesale = between(0, price + 1000);
            out.push_back(test::line(QStringLiteral("p%1").arg(i), price, between(1, 40), options));
        }
        return out;
    }

    // lineCount lets a product target name an existing line id p0, p1 and so on; with no lines the
    // range collapses to between(0, 0), naming p0, which matches nothing.
    std::vector<Promotion> promotions(int lineCount) {
        std::vector<Promotion> out;
        const int count = between(0, 8);
        for (int i = 0; i < count; ++i) {
            test::PromotionOptions o;
            o.target = pick<QString>({"ALL", "CATEGORY", "PRODUCT", "category", "odd"});
            o.targetId = pick<std::optional<QString>>(
                {std::nullopt, QStringLiteral("DRINKS"), QStringLiteral("food "),
                 QStringLiteral("p%1").arg(between(0, std::max(0, lineCount - 1))), QString()});
            // Tenths from −1.0 to 120.0, so percentages below 0 and above 100 occur.
            if (chance(2, 3)) o.percent = between(-10, 1200) / 10.0;
            if (chance(2, 3)) o.amount = between(-100, 500'000);
            if (chance(2, 3)) o.buy = between(-1, 5);
            if (chance(2, 3)) o.get = between(-1, 3);
            if (chance(1, 3)) o.minimumSpend = between(-100, 5'000'000);
            if (chance(2, 3)) o.minimumQuantity = between(-1, 10);
            if (chance(1, 4)) o.start = now_.addSecs(between(-3600, 3600));
            if (chance(1, 4)) o.end = now_.addSecs(between(-3600, 3600));
            o.active = chance(5, 6);
            const QString type =
                pick<QString>({"PERCENTAGE", "FIXED", "BUY_X_GET_Y", "VOLUME", "volume", "?"});
            out.push_back(test::promotion(QStringLiteral("Promo %1").arg(i), type, o));
        }
        return out;
    }

    std::optional<Customer> customer() {
        if (chance(1, 3)) return std::nullopt;
        return test::customer(pick<QString>({"BRONZE", "silver", "Gold", "PLATINUM", "", "tin"}),
                              between(0, 100'000),
                              pick<QString>({"RETAIL", "wholesale", "WHOLESALE", "VIP"}));
    }

    qint64 pointsAsked() { return between(-5, 50'000); }
    // One rate in five is 0; the rest run from −100 to 2500 basis points.
    qint64 rate() { return chance(1, 5) ? 0 : between(-100, 2500); }
    // Draws from 1 to `of` and is true when the draw is at most `in`, a probability of in/of:
    // chance(2, 3) is true for draws 1 and 2 of 3.
    bool chance(int in, int of) { return between(1, of) <= in; }

private:
    // Both bounds are inclusive, and low must not exceed high; each caller here keeps that, the
    // smallest upper bound being 0.
    qint64 between(qint64 low, qint64 high) {
        return std::uniform_int_distribution<qint64>(low, high)(random_);
    }
    template <typename T>
    T pick(std::initializer_list<T> choices) {
        return *(choices.begin() + between(0, static_cast<qint64>(choices.size()) - 1));
    }

    QDateTime now_;
    // A fixed seed makes every run draw the same sequence, so the round number in the trace
    // reproduces a failure.
    std::mt19937_64 random_{20260115};
};

TEST(PromotionEnginePropertyTest, HoldsItsInvariantsOnRandomCarts) {
    // The clock is never advanced, so the generator's windows of up to an hour lie on either side
    // of one fixed now.
    FakeClock clock;
    const PromotionEngine engine(clock);
    CartGenerator generate(clock.now());

    for (int round = 0; round < 5000; ++round) {
        const std::vector<CheckoutLine> lines = generate.lines();
        const std::vector<Promotion> promotions = generate.promotions(int(lines.size()));
        const std::optional<Customer> customer = generate.customer();
        const qint64 pointsAsked = generate.pointsAsked();
        const qint64 salesTaxBps = generate.rate();
        const qint64 vatBps = generate.rate();
        const bool inclusive = generate.chance(1, 2);
        SCOPED_TRACE(round);

        const PromotionEvaluation got = engine.evaluate(promotions, customer, lines, pointsAsked,
                                                        salesTaxBps, inclusive, vatBps);

        // Within the generator's bounds the gross stays far from overflow: at most 12 lines ×
        // 2,000,000 × 40 = 960,000,000 kobo.
        qint64 gross = 0;
        qint64 taxableGross = 0;
        for (const CheckoutLine& l : lines) {
            gross += l.product.sellingPriceKobo * l.quantity;
            if (l.product.isTaxable) taxableGross += l.product.sellingPriceKobo * l.quantity;
        }
        for (qint64 amount :
             {got.discountKobo, got.pointsValueKobo, got.pointsRedeemed, got.pointsEarned,
              got.netKobo, got.vatKobo, got.salesTaxKobo, got.totalKobo}) {
            ASSERT_GE(amount, 0);
        }
        ASSERT_LE(got.discountKobo, gross);
        ASSERT_EQ(got.netKobo, gross - got.discountKobo);
        if (customer) {
            ASSERT_LE(got.pointsRedeemed, customer->loyaltyPoints);
        } else {
            ASSERT_EQ(got.pointsRedeemed, 0);
        }

        // The exact amounts are the tax split's own tests; here only what holds for every cart.
        const qint64 tax = got.vatKobo + got.salesTaxKobo;
        // Only one direction is checked: tax may also come out 0 in other cases.
        if (taxableGross == 0 || (vatBps <= 0 && salesTaxBps <= 0)) {
            ASSERT_EQ(tax, 0);
        }
        if (inclusive) {
            // Inclusive tax is carved out of the price, never added to it.
            ASSERT_EQ(got.totalKobo, got.netKobo);
            ASSERT_LE(tax, got.netKobo);
        } else {
            ASSERT_EQ(got.totalKobo, got.netKobo + tax);
        }

        // The same inputs evaluated again must give an equal PromotionEvaluation, so nothing in
        // the result depends on earlier calls.
        ASSERT_EQ(engine.evaluate(promotions, customer, lines, pointsAsked, salesTaxBps, inclusive,
                                  vatBps),
                  got);
    }
}

}  // namespace
}  // namespace quillo
