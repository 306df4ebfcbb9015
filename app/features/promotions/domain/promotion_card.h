#pragma once

#include "core/database/rows.h"
#include "features/promotions/domain/promotion_type.h"

#include <QString>

#include <optional>

namespace quillo {

// The texts of one promotion's card on the promotions screen, read from its stored row. Missing
// numbers show as 0 and a missing target id as "-", so a row written elsewhere still reads.
struct PromotionCard {
    QString name;
    QString badge;
    QString summary;
    QString target;
    // "Min spend: " and the amount, only when the minimum spend is above 0.
    std::optional<QString> minimumSpend;
    // "From: " and/or "Until: " with local dates, only when the row carries a window.
    std::optional<QString> window;
    bool isActive = false;

    static PromotionCard of(const Promotion& promotion);

    static QString badgeOf(PromotionType type);
    static QString summaryOf(const Promotion& promotion);
    static QString targetOf(const Promotion& promotion);
    static std::optional<QString> minimumSpendOf(const Promotion& promotion);
    static std::optional<QString> windowOf(const Promotion& promotion);

    friend bool operator==(const PromotionCard&, const PromotionCard&) = default;
};

}  // namespace quillo
