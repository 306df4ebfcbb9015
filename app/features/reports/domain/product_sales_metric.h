#pragma once

#include <QString>

namespace quillo {

// One product of the best-sellers ranking, under the name its sale lines copied.
struct ProductSalesMetric {
    QString productId{};
    QString productName{};
    QString categoryName{};
    qint64 quantitySold = 0;
    qint64 revenueKobo = 0;
    qint64 costKobo = 0;
    qint64 grossProfitKobo = 0;
    double marginPercent = 0.0;

    bool operator==(const ProductSalesMetric&) const = default;
};

}  // namespace quillo
