#pragma once

#include "core/database/rows.h"
#include "features/auth/domain/cart_void_entry.h"
#include "features/reports/domain/end_of_day_report.h"
#include "features/reports/domain/product_sales_metric.h"
#include "features/reports/domain/profit_and_loss_report.h"
#include "features/reports/domain/shift_drawer_audit_row.h"

#include <QDateTime>

#include <vector>

namespace quillo {

// The loaded reports of one range, as a PDF is made from them.
struct ReportPdfData {
    // UTC instants; the end is excluded.
    QDateTime start{};
    QDateTime end{};
    EndOfDayReport endOfDay{};
    ProfitAndLossReport profitAndLoss{};
    std::vector<ShiftDrawerAuditRow> drawerAudit{};
    std::vector<ProductSalesMetric> products{};
    std::vector<CartVoidEntry> voids{};
    std::vector<Sale> discountedSales{};
};

}  // namespace quillo
