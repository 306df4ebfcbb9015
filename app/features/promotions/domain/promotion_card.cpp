/*
 * Builds the display texts of a promotion card from a stored promotion row. The of() method fills
 * each field through the static helpers, which parse the row's type or target text and pick the
 * wording by case. Absent numbers read as 0 and absent dates or minimum spend leave their optional
 * line empty, so any stored row yields a complete card.
 */
#include "features/promotions/domain/promotion_card.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"
#include "core/domain/typed_amount.h"
#include "features/promotions/domain/promotion_target_type.h"

#include <QStringList>

namespace quillo {

namespace {

QString percentOff(const std::optional<double>& percent) {
    // An absent percent still shows "0% off", so the summary is never empty.
    if (!percent) return QStringLiteral("0% off");
    return formatPercent(*percent) + QStringLiteral(" off");
}

QString amountOff(const std::optional<qint64>& kobo) {
    // An absent amount reads as 0 kobo rather than leaving the text out.
    return Money::formatNaira(kobo.value_or(0)) + QStringLiteral(" off");
}

}  // namespace

PromotionCard PromotionCard::of(const Promotion& promotion) {
    return PromotionCard{
        .name = promotion.name,
        .badge = badgeOf(PromotionType::fromString(promotion.promoType)),
        .summary = summaryOf(promotion),
        .target = targetOf(promotion),
        .minimumSpend = minimumSpendOf(promotion),
        .window = windowOf(promotion),
        .isActive = promotion.isActive,
    };
}

QString PromotionCard::badgeOf(PromotionType type) {
    switch (type) {
        case PromotionType::percentage:
            return QStringLiteral("Percentage Off");
        case PromotionType::fixed:
            return QStringLiteral("Fixed Discount");
        case PromotionType::buyXGetY:
            return QStringLiteral("Buy X Get Y Free");
        case PromotionType::volume:
            return QStringLiteral("Volume Discount");
    }
    // Fallback after the switch for a value outside the enum reads as a percentage badge.
    return QStringLiteral("Percentage Off");
}

QString PromotionCard::summaryOf(const Promotion& promotion) {
    switch (PromotionType::fromString(promotion.promoType)) {
        case PromotionType::percentage:
            return percentOff(promotion.discountPercent);
        case PromotionType::fixed:
            return amountOff(promotion.discountAmountKobo);
        case PromotionType::buyXGetY:
            return QStringLiteral("Buy %1 Get %2 Free")
                .arg(promotion.buyQuantity.value_or(0))
                .arg(promotion.getQuantity.value_or(0));
        case PromotionType::volume: {
            // The engine prices a volume promotion by its percent whenever it has one above 0.
            const bool byPercent = promotion.discountPercent.value_or(0) > 0;
            const QString off = byPercent ? percentOff(promotion.discountPercent)
                                          : amountOff(promotion.discountAmountKobo);
            return off +
                   QStringLiteral(" (min qty: %1)").arg(promotion.minimumQuantity.value_or(0));
        }
    }
    return percentOff(promotion.discountPercent);
}

QString PromotionCard::targetOf(const Promotion& promotion) {
    // The "-" placeholder only shows for category and product targets; "All Products" ignores the
    // id.
    const QString id = promotion.targetId.value_or(QStringLiteral("-"));
    switch (PromotionTargetType::fromString(promotion.targetType)) {
        case PromotionTargetType::all:
            return QStringLiteral("All Products");
        case PromotionTargetType::category:
            return QStringLiteral("Category: ") + id;
        case PromotionTargetType::product:
            return QStringLiteral("Product ID: ") + id;
    }
    return QStringLiteral("All Products");
}

std::optional<QString> PromotionCard::minimumSpendOf(const Promotion& promotion) {
    const qint64 kobo = promotion.minimumSpendKobo.value_or(0);
    // A minimum spend of 0 or below gives no line, the same as an absent one.
    if (kobo <= 0) return std::nullopt;
    return QStringLiteral("Min spend: ") + Money::formatNaira(kobo);
}

std::optional<QString> PromotionCard::windowOf(const Promotion& promotion) {
    QStringList parts;
    if (promotion.startDate) parts << QStringLiteral("From: ") + formatDate(*promotion.startDate);
    if (promotion.endDate) parts << QStringLiteral("Until: ") + formatDate(*promotion.endDate);
    // With neither date there is no window text; with both, the two parts are joined by two
    // spaces.
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral("  "));
}

}  // namespace quillo
