#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace quillo {

// The day's (or any range's) sales, payments and drawer cash, from start (included) to end
// (excluded).
struct EndOfDayReport {
    QDateTime start{};
    QDateTime end{};
    qint64 saleCount = 0;
    qint64 grossSubtotalKobo = 0;
    qint64 discountKobo = 0;
    qint64 vatKobo = 0;
    qint64 salesTaxKobo = 0;
    qint64 grandTotalKobo = 0;
    // Method text as stored, in ascending order of that text.
    std::vector<std::pair<QString, qint64>> paymentTotals{};
    qint64 shiftCount = 0;
    qint64 totalFloatKobo = 0;
    qint64 cashSalesKobo = 0;
    qint64 cashInKobo = 0;
    qint64 cashOutKobo = 0;
    qint64 expectedCashKobo = 0;
    qint64 countedCashKobo = 0;
    qint64 varianceKobo = 0;

    bool operator==(const EndOfDayReport&) const = default;
};

}  // namespace quillo
