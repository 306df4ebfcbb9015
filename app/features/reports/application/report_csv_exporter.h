#pragma once

#include "features/auth/domain/cart_void_entry.h"
#include "features/reports/domain/end_of_day_report.h"
#include "features/reports/domain/product_sales_metric.h"
#include "features/reports/domain/profit_and_loss_report.h"
#include "features/reports/domain/shift_drawer_audit_row.h"

#include <QString>

#include <vector>

namespace quillo {

// The management reports as CSV text for a spreadsheet: a line feed after every line, no
// byte-order mark. Money cells are quoted naira texts; counts, statuses and percentages are bare.
// A name that a spreadsheet would run as a formula is written with a leading apostrophe.
class ReportCsvExporter {
public:
    QString exportEodCsv(const EndOfDayReport& report) const;
    QString exportProfitAndLossCsv(const ProfitAndLossReport& report) const;
    QString exportDrawerAuditCsv(const std::vector<ShiftDrawerAuditRow>& rows) const;
    QString exportProductPerformanceCsv(const std::vector<ProductSalesMetric>& products) const;
    // One line per voided line; discounted sales are not part of the file.
    QString exportVoidsCsv(const std::vector<CartVoidEntry>& entries) const;
};

}  // namespace quillo
