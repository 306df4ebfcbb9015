#pragma once

#include <QDateTime>

namespace quillo {

// Revenue, cost and profit of a range, the cost at each product's current cost price.
struct ProfitAndLossReport {
    QDateTime start{};
    QDateTime end{};
    qint64 grossRevenueKobo = 0;
    qint64 discountsKobo = 0;
    qint64 netRevenueKobo = 0;
    qint64 cogsKobo = 0;
    qint64 grossProfitKobo = 0;
    double marginPercent = 0.0;
    qint64 vatCollectedKobo = 0;
    qint64 salesTaxCollectedKobo = 0;
    qint64 totalUnits = 0;

    bool operator==(const ProfitAndLossReport&) const = default;
};

}  // namespace quillo
