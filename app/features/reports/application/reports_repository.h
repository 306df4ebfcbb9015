#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "features/reports/domain/end_of_day_report.h"
#include "features/reports/domain/product_sales_metric.h"
#include "features/reports/domain/profit_and_loss_report.h"
#include "features/reports/domain/report_date_preset.h"
#include "features/reports/domain/shift_drawer_audit_row.h"

#include <QDateTime>
#include <QFuture>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillo {

// The management reports over a half-open range [start, end) of stored whole seconds. Reads
// only; each report's statements run as one job on the database worker, so its figures agree.
class ReportsRepository {
public:
    static constexpr int kProductLimit = 20;

    explicit ReportsRepository(AppDatabase& database, std::shared_ptr<const Clock> clock =
                                                          std::make_shared<SystemClock>());
    ReportsRepository(const ReportsRepository&) = delete;
    ReportsRepository& operator=(const ReportsRepository&) = delete;

    AppDatabase& database() const { return *database_; }

    QFuture<EndOfDayReport> getEndOfDayReport(QDateTime start, QDateTime end) const;
    QFuture<ProfitAndLossReport> getProfitAndLossReport(QDateTime start, QDateTime end) const;
    // Best sellers first, at most kProductLimit.
    QFuture<std::vector<ProductSalesMetric>> getProductPerformance(QDateTime start,
                                                                   QDateTime end) const;
    // Newest shift first.
    QFuture<std::vector<ShiftDrawerAuditRow>> getCashDrawerAudit(QDateTime start,
                                                                 QDateTime end) const;

    // The preset's range at the clock's present time.
    std::pair<QDateTime, QDateTime> dateRange(
        ReportDatePreset preset, std::optional<QDateTime> firstDay = std::nullopt,
        std::optional<QDateTime> lastDay = std::nullopt) const;

    // Synchronous cores.
    static EndOfDayReport endOfDay(Conn& conn, const QDateTime& start, const QDateTime& end);
    static ProfitAndLossReport profitAndLoss(Conn& conn, const QDateTime& start,
                                             const QDateTime& end);
    static std::vector<ProductSalesMetric> productPerformance(Conn& conn, const QDateTime& start,
                                                              const QDateTime& end);
    static std::vector<ShiftDrawerAuditRow> cashDrawerAudit(Conn& conn, const QDateTime& start,
                                                            const QDateTime& end);

private:
    AppDatabase* database_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
