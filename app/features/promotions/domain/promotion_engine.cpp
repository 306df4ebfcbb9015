/*
 * Prices a cart in fixed stages: the gross of the lines, wholesale markdowns for a wholesale
 * customer, each active in-window promotion over the lines its TargetMatcher picks, a cap at the
 * gross, the tier discount on what remains, then redeemed points. Tax is taken on the taxable
 * share of the net, and points earned on the total. Each grant adds a label to the result in the
 * order given, and the labels are joined into the notes at the end. Category keys are built once
 * per call and read by every matcher by line index, so that vector must stay parallel to the
 * lines.
 */
#include "features/promotions/domain/promotion_engine.h"

#include "core/domain/tax_split.h"
#include "features/promotions/domain/customer_tier.h"
#include "features/promotions/domain/promotion_target_type.h"
#include "features/promotions/domain/promotion_type.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillo {
namespace {

qint64 roundHalfAwayFromZero(double x) {
    // std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<qint64>(std::round(x));
}

qint64 lineGross(const CheckoutLine& line) {
    return line.product.sellingPriceKobo * line.quantity;
}

bool inWindow(const Promotion& promotion, const QDateTime& now) {
    // Both bounds are inclusive, so a moment equal to the start or end date is inside; an absent
    // bound leaves that side open.
    if (promotion.startDate && now < *promotion.startDate) return false;
    if (promotion.endDate && now > *promotion.endDate) return false;
    return true;
}

QString categoryKey(const QString& text) {
    // Trimmed and lower-cased, so "  Drinks " and "drinks" give the same key.
    return text.trimmed().toLower();
}

// Decides once per promotion which lines it reaches; category names are compared trimmed and
// without regard to case, product ids exactly.
class TargetMatcher {
public:
    TargetMatcher(const Promotion& promotion, const std::vector<std::optional<QString>>& categories)
        : target_(PromotionTargetType::fromString(promotion.targetType)),
          promotion_(promotion),
          categories_(categories) {
        // The target's key is worked out once here, not on every line checked.
        if (target_ == PromotionTargetType::category)
            categoryKey_ = categoryKey(promotion.targetId.value_or(QString()));
    }

    bool matches(std::size_t index, const CheckoutLine& line) const {
        switch (target_) {
            case PromotionTargetType::all:
                return true;
            case PromotionTargetType::category:
                // A line whose product has no category never matches a category promotion.
                return categories_[index].has_value() && *categories_[index] == categoryKey_;
            case PromotionTargetType::product:
                // Product ids are compared exactly, with no trimming or case folding; a product
                // promotion without a target id matches nothing.
                return promotion_.targetId.has_value() && line.product.id == *promotion_.targetId;
        }
        return false;
    }

private:
    PromotionTargetType target_;
    // The matcher keeps references, so it must not outlive the promotion or the category vector;
    // in evaluate both outlive it.
    const Promotion& promotion_;
    const std::vector<std::optional<QString>>& categories_;
    QString categoryKey_;
};

}  // namespace

std::pair<qint64, qint64> splitTaxAmounts(qint64 salesTaxBasisPoints, bool taxInclusive,
                                          qint64 amountKobo, qint64 vatBasisPoints) {
    const TaxSplit split =
        TaxSplit::of(amountKobo, vatBasisPoints, salesTaxBasisPoints, taxInclusive);
    return {split.vatKobo, split.salesTaxKobo};
}

PromotionEvaluation PromotionEngine::evaluate(std::span<const Promotion> promotions,
                                              const std::optional<Customer>& customer,
                                              std::span<const CheckoutLine> lines,
                                              qint64 pointsToRedeem, qint64 salesTaxBasisPoints,
                                              bool taxInclusive, qint64 vatBasisPoints) const {
    // The clock is read once so every promotion's window is judged against the same moment.
    const QDateTime now = clock_->now();

    qint64 gross = 0;
    for (const CheckoutLine& line : lines) gross += lineGross(line);
    // An empty cart or a zero gross returns a default evaluation: every amount 0, no labels and
    // empty notes.
    if (lines.empty() || gross == 0) return {};

    PromotionEvaluation result;
    qint64 discount = 0;
    // Only wholesale and promotion grants go through apply, so only they are summed into the
    // capped discount; the tier and points are added separately.
    const auto apply = [&result, &discount](qint64 amount, QString label) {
        discount += amount;
        result.applied.append(AppliedPromotion{std::move(label)});
    };

    // The customer group matters here and nowhere else.
    if (customer && customer->customerGroup.toUpper() == QLatin1String("WHOLESALE")) {
        // Example: selling 1000, wholesale 800, quantity 3 gives 600 kobo off; a line is skipped
        // when the wholesale price is absent, 0, or not below the selling price.
        for (const CheckoutLine& line : lines) {
            const qint64 selling = line.product.sellingPriceKobo;
            const qint64 wholesale = line.product.wholesalePriceKobo.value_or(0);
            if (wholesale > 0 && wholesale < selling) {
                apply((selling - wholesale) * line.quantity,
                      QStringLiteral("Wholesale (") + line.product.name + QLatin1Char(')'));
            }
        }
    }

    std::vector<std::optional<QString>> categories;
    categories.reserve(lines.size());
    for (const CheckoutLine& line : lines) {
        categories.push_back(line.product.categoryName
                                 ? std::optional<QString>(categoryKey(*line.product.categoryName))
                                 : std::nullopt);
    }

    for (const Promotion& promotion : promotions) {
        // The active flag and the window are checked again here even for promotions a caller has
        // already filtered.
        if (!promotion.isActive || !inWindow(promotion, now)) continue;
        // Minimum spend is compared with the whole cart's gross, not with the matched lines or the
        // amount left after wholesale.
        if (promotion.minimumSpendKobo && gross < *promotion.minimumSpendKobo) continue;

        const PromotionType type = PromotionType::fromString(promotion.promoType);
        const TargetMatcher target(promotion, categories);
        qint64 base = 0;
        bool anyLine = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!target.matches(i, lines[i])) continue;
            anyLine = true;
            base += lineGross(lines[i]);
        }
        // A promotion that reaches no line grants nothing and leaves no label.
        if (!anyLine) continue;

        const double percent = promotion.discountPercent.value_or(0.0);
        const qint64 amountKobo = promotion.discountAmountKobo.value_or(0);
        switch (type) {
            case PromotionType::percentage: {
                // Written as a negation so that a NaN percent is also rejected.
                if (!(percent > 0)) break;
                // Example: a base of 12345 at 10 % is 1234.5, which rounds to 1235.
                const qint64 amount = roundHalfAwayFromZero(base * (percent / 100));
                if (amount >= 1) apply(amount, promotion.name);
                break;
            }
            case PromotionType::fixed:
                // One grant per promotion, capped at the matched lines' gross: 50000 off a base of
                // 30000 gives 30000.
                if (amountKobo >= 1) apply(std::min(base, amountKobo), promotion.name);
                break;
            case PromotionType::buyXGetY: {
                const qint64 buy = promotion.buyQuantity.value_or(0);
                const qint64 get = promotion.getQuantity.value_or(0);
                if (buy < 1 || get < 1) break;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    if (!target.matches(i, lines[i])) continue;
                    // Counted per line, not pooled across lines: buy 2 get 1 with quantity 7 gives
                    // 7 / 3 = 2 groups, so 2 free, each valued at the selling price.
                    const qint64 free = lines[i].quantity / (buy + get) * get;
                    if (free > 0) {
                        apply(free * lines[i].product.sellingPriceKobo,
                              promotion.name + QStringLiteral(" (") + QString::number(free) +
                                  QStringLiteral(" free)"));
                    }
                }
                break;
            }
            case PromotionType::volume: {
                const qint64 minimum = promotion.minimumQuantity.value_or(0);
                if (minimum <= 0) break;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    // The minimum quantity is checked on each line's own quantity, so two lines of
                    // 3 do not meet a minimum of 5.
                    if (!target.matches(i, lines[i]) || lines[i].quantity < minimum) continue;
                    const qint64 onLine = lineGross(lines[i]);
                    qint64 amount = 0;
                    // The percent wins whenever it is above 0; otherwise the amount applies,
                    // capped at that line's gross, once per qualifying line.
                    if (percent > 0) {
                        amount = roundHalfAwayFromZero(onLine * (percent / 100));
                    } else if (amountKobo >= 1) {
                        amount = std::min(onLine, amountKobo);
                    }
                    if (amount > 0) {
                        apply(amount, promotion.name + QStringLiteral(" (Qty >= ") +
                                          QString::number(minimum) + QLatin1Char(')'));
                    }
                }
                break;
            }
        }
    }

    // Labels granted before the cap stay: they say which promotions took part.
    discount = std::min(discount, gross);

    // A walk-in reads as bronze, but the customer checks below keep walk-ins from any tier
    // discount or points.
    const CustomerTier tier = customer ? CustomerTier::fromString(customer->loyaltyTier)
                                       : CustomerTier(CustomerTier::bronze);
    qint64 tierDiscount = 0;
    if (customer && tier.vipDiscountBps() >= 1 && gross - discount >= 1) {
        // Integer division truncates: a remainder of 9999 at 500 bps is 499.95, giving 499.
        tierDiscount = (gross - discount) * tier.vipDiscountBps() / 10000;
        if (tierDiscount > 0) {
            result.applied.append(AppliedPromotion{
                tier.displayName() + QStringLiteral(" VIP (") +
                QString::number(tier.vipDiscountBps() / 100.0, 'f', 1) + QStringLiteral("% Off)")});
        }
    }

    // A point is worth 100 kobo; only whole points that the remaining amount covers are taken.
    if (customer && pointsToRedeem >= 1) {
        // Capped by the customer's balance and by the whole hundreds left: a remainder of 1250
        // with 20 points asked redeems 12 points, worth 1200 kobo.
        const qint64 allowed = std::min(pointsToRedeem, customer->loyaltyPoints);
        result.pointsRedeemed = std::min(allowed, (gross - discount - tierDiscount) / 100);
        result.pointsValueKobo = result.pointsRedeemed * 100;
        if (result.pointsValueKobo > 0) {
            result.applied.append(AppliedPromotion{QStringLiteral("Points Redeemed (") +
                                                   QString::number(result.pointsRedeemed) +
                                                   QStringLiteral(" pts)")});
        }
    }

    qint64 net = gross - discount - tierDiscount - result.pointsValueKobo;
    // The net is clamped so it never goes below 0.
    if (net < 1) net = 0;

    // Discounts are not spread over the lines: the taxable part of the net follows the taxable
    // share of the gross.
    qint64 taxableGross = 0;
    for (const CheckoutLine& line : lines) {
        if (line.product.isTaxable) taxableGross += lineGross(line);
    }
    const double share =
        gross < 1 ? 0.0 : static_cast<double>(taxableGross) / static_cast<double>(gross);
    const qint64 taxableNet = roundHalfAwayFromZero(net * share);
    const auto [vat, salesTax] =
        splitTaxAmounts(salesTaxBasisPoints, taxInclusive, taxableNet, vatBasisPoints);

    result.discountKobo = discount + tierDiscount + result.pointsValueKobo;
    result.netKobo = net;
    result.vatKobo = vat;
    result.salesTaxKobo = salesTax;
    // With inclusive prices the taxes are already inside the net, so the total stays the net.
    result.totalKobo = taxInclusive ? net : net + vat + salesTax;
    // Earned on the tier held before this sale: one point per ₦100 due at multiplier 1.
    if (customer && result.totalKobo >= 1) {
        // Example: a total of 25000 kobo at gold's 1.5 is 2.5 × 1.5 = 3.75, floored to 3 points.
        result.pointsEarned =
            static_cast<qint64>(std::floor(result.totalKobo / 10000.0 * tier.pointsMultiplier()));
    }

    QStringList labels;
    labels.reserve(result.applied.size());
    for (const AppliedPromotion& applied : result.applied) labels.append(applied.label);
    result.notes = labels.join(QStringLiteral(", "));
    return result;
}

}  // namespace quillo
