/*
 * Measures PromotionEngine::evaluate against a fixed synthetic load: a fifty-line cart priced
 * against one hundred promotions for a gold wholesale customer. fiftyLineCart and
 * hundredPromotions build deterministic inputs once, and the timed loop then repeats one evaluate
 * call with the same arguments. The single FakeClock dates the promotions and is also handed to
 * the engine, so every promotion's window, one day either side of now, includes the clock's time.
 */
#include "core/domain/clock.h"
#include "features/promotions/domain/promotion_engine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace quillo;

// A busy till: a 50-line cart priced against 100 active promotions of every type and target,
// for a gold wholesale customer redeeming points.
std::vector<CheckoutLine> fiftyLineCart() {
    // Categories cycle every four products. They are used exactly as written, surrounding spaces
    // included.
    const QString categories[] = {QStringLiteral("Drinks"), QStringLiteral("Food"),
                                  QStringLiteral(" Household "), QStringLiteral("Beauty")};
    std::vector<CheckoutLine> lines;
    for (int i = 0; i < 50; ++i) {
        CatalogProduct product;
        product.id = QStringLiteral("product-%1").arg(i);
        product.name = QStringLiteral("Product %1").arg(i);
        product.categoryName = categories[i % 4];
        product.isTaxable = i % 3 != 0;
        // Product i is priced at 5,000 + 731·i kobo. For example, i = 10 gives 12,310 kobo. Every
        // fifth product also gets a wholesale price of 90% of that, so i = 10 gets 11,079. The
        // quantity is 1 + i % 7, so i = 10 has 4 units.
        product.sellingPriceKobo = 5'000 + 731 * i;
        if (i % 5 == 0) product.wholesalePriceKobo = product.sellingPriceKobo * 9 / 10;
        lines.push_back(CheckoutLine{product, 1 + i % 7});
    }
    return lines;
}

std::vector<Promotion> hundredPromotions(const QDateTime& now) {
    const QString types[] = {QStringLiteral("PERCENTAGE"), QStringLiteral("FIXED"),
                             QStringLiteral("BUY_X_GET_Y"), QStringLiteral("VOLUME")};
    const QString targets[] = {QStringLiteral("ALL"), QStringLiteral("CATEGORY"),
                               QStringLiteral("PRODUCT")};
    std::vector<Promotion> promotions;
    for (int i = 0; i < 100; ++i) {
        Promotion p;
        p.id = QStringLiteral("promo-%1").arg(i);
        p.name = QStringLiteral("Promotion %1").arg(i);
        // Types cycle by four and targets by three. For i % 3 == 1, the category target alternates
        // by parity: i = 1 gives "drinks" and i = 4 gives "FOOD". For i % 3 == 2, the target is
        // product-(i % 50), so i = 2 targets product-2 and i = 53 targets product-3.
        p.promoType = types[i % 4];
        p.targetType = targets[i % 3];
        if (i % 3 == 1) p.targetId = i % 2 ? QStringLiteral("drinks") : QStringLiteral("FOOD");
        if (i % 3 == 2) p.targetId = QStringLiteral("product-%1").arg(i % 50);
        p.discountPercent = 1.0 + i % 5;
        p.discountAmountKobo = 100 + i;
        p.buyQuantity = 2;
        p.getQuantity = 1;
        p.minimumQuantity = 3;
        p.startDate = now.addDays(-1);
        p.endDate = now.addDays(1);
        p.isActive = true;
        // Creation times step back one second per promotion, so no two promotions share a
        // createdAt.
        p.createdAt = now.addSecs(-i);
        promotions.push_back(p);
    }
    return promotions;
}

void BM_EvaluateFiftyLinesAgainstHundredPromotions(benchmark::State& state) {
    const FakeClock clock;
    const PromotionEngine engine(clock);
    const std::vector<CheckoutLine> lines = fiftyLineCart();
    const std::vector<Promotion> promotions = hundredPromotions(clock.now());
    Customer customer;
    customer.id = QStringLiteral("customer-1");
    customer.loyaltyTier = QStringLiteral("GOLD");
    customer.customerGroup = QStringLiteral("WHOLESALE");
    customer.loyaltyPoints = 500;
    const std::optional<Customer> attached = customer;

    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.evaluate(promotions, attached, lines, 200, 200, true, 750));
    }
}
BENCHMARK(BM_EvaluateFiftyLinesAgainstHundredPromotions)->Unit(benchmark::kMicrosecond);

}  // namespace
