/*
 * Builders that fill CatalogProduct, CheckoutLine, Customer and Promotion rows with fixed defaults
 * plus only the fields a case passes. line() names the product after its id and sets cost to half
 * the price, customer() reuses one id for every customer, and promotion() derives the id from the
 * name and stamps a fixed creation time.
 */
#pragma once

#include "core/database/rows.h"
#include "core/domain/checkout_line.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Small builders for carts, customers and promotions, so each case shows only what it is about.
namespace quillo::test {

// Defaults: taxable, no category, no wholesale price.
struct ProductOptions {
    bool isTaxable = true;
    std::optional<QString> category{};
    std::optional<qint64> wholesale{};
};

inline CheckoutLine line(const QString& id, qint64 priceKobo, qint64 quantity,
                         ProductOptions options = {}) {
    CatalogProduct product;
    product.id = id;
    product.name = id;
    product.categoryName = options.category;
    product.isTaxable = options.isTaxable;
    product.sellingPriceKobo = priceKobo;
    // Integer division: a price of 15 kobo gives a cost of 7.
    product.costPriceKobo = priceKobo / 2;
    product.wholesalePriceKobo = options.wholesale;
    return CheckoutLine{product, quantity};
}

inline Customer customer(const QString& tier, qint64 points = 0,
                         const QString& group = QStringLiteral("RETAIL")) {
    Customer c;
    c.id = QStringLiteral("customer-1");
    c.fullName = QStringLiteral("Ada Obi");
    c.loyaltyTier = tier;
    c.loyaltyPoints = points;
    c.customerGroup = group;
    return c;
}

// Each field left empty stays missing on the built Promotion; the target defaults to ALL and the
// promotion is active.
struct PromotionOptions {
    QString target = QStringLiteral("ALL");
    std::optional<QString> targetId{};
    std::optional<double> percent{};
    std::optional<qint64> amount{};
    std::optional<qint64> buy{};
    std::optional<qint64> get{};
    std::optional<qint64> minimumSpend{};
    std::optional<qint64> minimumQuantity{};
    std::optional<QDateTime> start{};
    std::optional<QDateTime> end{};
    bool active = true;
};

inline Promotion promotion(const QString& name, const QString& type, PromotionOptions o) {
    Promotion p;
    // Two promotions with the same name get the same id.
    p.id = QStringLiteral("promo-") + name;
    p.name = name;
    p.promoType = type;
    p.targetType = o.target;
    p.targetId = o.targetId;
    p.discountPercent = o.percent;
    p.discountAmountKobo = o.amount;
    p.buyQuantity = o.buy;
    p.getQuantity = o.get;
    p.minimumSpendKobo = o.minimumSpend;
    p.minimumQuantity = o.minimumQuantity;
    p.startDate = o.start;
    p.endDate = o.end;
    p.isActive = o.active;
    p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    return p;
}

// The names of promotions in list order: what a person reads down the list.
inline QStringList names(const std::vector<Promotion>& promotions) {
    QStringList out;
    for (const Promotion& p : promotions) out << p.name;
    return out;
}

}  // namespace quillo::test
