/*
 * Builds each management report from aggregate SQL over sales, sale lines, payments, shifts and
 * drawer movements. Every statement filters to the half-open range start <= t < end. The static
 * cores take an open Conn and run their statements in a fixed order, then derive net revenue,
 * profit, margin and expected cash from the summed figures. Each get... method captures copies of
 * the range and hands its core to the database's run, which returns a future. dateRange only adds
 * the clock's present time to the free function of the same name.
 */
#include "features/reports/application/reports_repository.h"

namespace quillo {

namespace {

// A value of one row by its column alias; the statements below name every column they read.
qint64 integerOf(const QueryResult& result, const std::vector<SqlValue>& row, const char* alias) {
    // row.at checks the index against the row's size; the alias must be one the statement names
    // with AS.
    return sqlToInteger(row.at(result.columnIndex(QLatin1String(alias))));
}

// The text counterpart of integerOf, used for grouping keys such as the payment method and the
// movement type.
QString textOf(const QueryResult& result, const std::vector<SqlValue>& row, const char* alias) {
    return sqlToText(row.at(result.columnIndex(QLatin1String(alias))));
}

// Profit over revenue in percent; nothing earned (or less) is a margin of 0.
double marginOf(qint64 profitKobo, qint64 revenueKobo) {
    // Example: a profit of 250 on revenue of 1000 gives 25.0, and a negative profit gives a
    // negative margin. Revenue of 0 or below returns 0 instead of dividing by zero.
    if (revenueKobo < 1) return 0.0;
    // Both operands become double before the division, so 1 over 3 gives 33.33 rather than an
    // integer 0.
    return static_cast<double>(profitKobo) / static_cast<double>(revenueKobo) * 100.0;
}

}  // namespace

// The repository keeps a pointer to the database and does not own it, so the database must outlive
// it; the clock is shared and read only by dateRange.
ReportsRepository::ReportsRepository(AppDatabase& database, std::shared_ptr<const Clock> clock)
    : database_(&database), clock_(std::move(clock)) {}

std::pair<QDateTime, QDateTime> ReportsRepository::dateRange(
    ReportDatePreset preset, std::optional<QDateTime> firstDay,
    std::optional<QDateTime> lastDay) const {
    // The clock's reading is the only input added; the optional days are forwarded as given.
    return quillo::dateRange(preset, clock_->now(), std::move(firstDay), std::move(lastDay));
}

// Four statements run in this order: sale totals, payment totals per method, shift sums and
// movement sums. The movement sums feed the expected-cash fallback at the end, so they must be
// read before it.
EndOfDayReport ReportsRepository::endOfDay(Conn& conn, const QDateTime& start,
                                           const QDateTime& end) {
    EndOfDayReport report;
    report.start = start;
    report.end = end;

    // COALESCE turns the SUM over no rows (NULL) into 0, so an empty range yields zeros, and
    // COUNT(*) is 0 then.
    const QueryResult sales =
        conn.query(QStringLiteral("SELECT COUNT(*) AS sale_count, "
                                  "COALESCE(SUM(subtotal_kobo), 0) AS gross_subtotal, "
                                  "COALESCE(SUM(discount_kobo), 0) AS discount_kobo, "
                                  "COALESCE(SUM(vat_kobo), 0) AS vat_kobo, "
                                  "COALESCE(SUM(sales_tax_kobo), 0) AS sales_tax_kobo, "
                                  "COALESCE(SUM(total_kobo), 0) AS grand_total "
                                  "FROM sales WHERE completed_at >= ? AND completed_at < ?"),
                   {start, end});
    // An aggregate without GROUP BY always returns exactly one row, so front() always has a row to
    // return.
    const auto& totals = sales.rows().front();
    report.saleCount = integerOf(sales, totals, "sale_count");
    report.grossSubtotalKobo = integerOf(sales, totals, "gross_subtotal");
    report.discountKobo = integerOf(sales, totals, "discount_kobo");
    report.vatKobo = integerOf(sales, totals, "vat_kobo");
    report.salesTaxKobo = integerOf(sales, totals, "sales_tax_kobo");
    report.grandTotalKobo = integerOf(sales, totals, "grand_total");

    // Payments are taken by their sale's completion time, not by any time of their own. A method
    // with no payments in range gets no entry at all.
    const QueryResult payments =
        conn.query(QStringLiteral("SELECT sp.payment_method AS payment_method, "
                                  "COALESCE(SUM(sp.amount_kobo), 0) AS total_amount "
                                  "FROM sale_payments sp INNER JOIN sales s ON s.id = sp.sale_id "
                                  "WHERE s.completed_at >= ? AND s.completed_at < ? "
                                  "GROUP BY sp.payment_method ORDER BY sp.payment_method ASC"),
                   {start, end});
    for (const auto& row : payments.rows())
        report.paymentTotals.emplace_back(textOf(payments, row, "payment_method"),
                                          integerOf(payments, row, "total_amount"));

    // Shifts are picked by opening time, so a shift opened before start but closed inside the
    // range is left out of these sums.
    const QueryResult shifts =
        conn.query(QStringLiteral("SELECT COUNT(*) AS shift_count, "
                                  "COALESCE(SUM(opening_float_kobo), 0) AS total_float, "
                                  "COALESCE(SUM(total_cash_sales_kobo), 0) AS cash_sales, "
                                  "COALESCE(SUM(expected_cash_kobo), 0) AS expected_cash, "
                                  "COALESCE(SUM(closing_counted_cash_kobo), 0) AS counted_cash, "
                                  "COALESCE(SUM(cash_difference_kobo), 0) AS variance "
                                  "FROM register_shifts WHERE opened_at >= ? AND opened_at < ?"),
                   {start, end});
    const auto& shiftRow = shifts.rows().front();
    report.shiftCount = integerOf(shifts, shiftRow, "shift_count");
    report.totalFloatKobo = integerOf(shifts, shiftRow, "total_float");
    report.cashSalesKobo = integerOf(shifts, shiftRow, "cash_sales");
    // Held apart from the report because the fallback below may replace it.
    const qint64 storedExpected = integerOf(shifts, shiftRow, "expected_cash");
    report.countedCashKobo = integerOf(shifts, shiftRow, "counted_cash");
    report.varianceKobo = integerOf(shifts, shiftRow, "variance");

    const QueryResult movements = conn.query(
        QStringLiteral("SELECT movement_type AS movement_type, "
                       "COALESCE(SUM(amount_kobo), 0) AS total_amount "
                       "FROM cash_drawer_movements WHERE occurred_at >= ? AND occurred_at < ? "
                       "GROUP BY movement_type"),
        {start, end});
    // GROUP BY yields at most one row per type. Types other than IN and OUT are ignored, and an
    // absent type leaves its total at 0.
    for (const auto& row : movements.rows()) {
        const QString type = textOf(movements, row, "movement_type");
        if (type == QLatin1String("IN"))
            report.cashInKobo = integerOf(movements, row, "total_amount");
        else if (type == QLatin1String("OUT"))
            report.cashOutKobo = integerOf(movements, row, "total_amount");
    }

    // Only closed shifts store an expected amount; when none of the range's shifts is closed
    // the drawer's expectation is worked out from what went in and out.
    report.expectedCashKobo = storedExpected;
    // Example: floats of 5,000 and 3,000, cash sales of 20,000, IN of 1,000 and OUT of 4,000 give
    // 8,000 + 20,000 + 1,000 - 4,000 = 25,000. Movements are counted by their own time, not by
    // shift. With no shifts the value stays 0.
    if (storedExpected == 0 && report.shiftCount > 0)
        report.expectedCashKobo =
            report.totalFloatKobo + report.cashSalesKobo + report.cashInKobo - report.cashOutKobo;
    return report;
}

// Two statements run, sale totals and then line quantities and cost; the net, profit and margin
// are derived from them afterwards.
ProfitAndLossReport ReportsRepository::profitAndLoss(Conn& conn, const QDateTime& start,
                                                     const QDateTime& end) {
    ProfitAndLossReport report;
    report.start = start;
    report.end = end;

    const QueryResult sales =
        conn.query(QStringLiteral("SELECT COALESCE(SUM(subtotal_kobo), 0) AS gross_revenue, "
                                  "COALESCE(SUM(discount_kobo), 0) AS discounts, "
                                  "COALESCE(SUM(vat_kobo), 0) AS vat_collected, "
                                  "COALESCE(SUM(sales_tax_kobo), 0) AS sales_tax_collected "
                                  "FROM sales WHERE completed_at >= ? AND completed_at < ?"),
                   {start, end});
    // An aggregate without GROUP BY, so exactly one row, even for an empty range.
    const auto& totals = sales.rows().front();
    report.grossRevenueKobo = integerOf(sales, totals, "gross_revenue");
    report.discountsKobo = integerOf(sales, totals, "discounts");
    report.vatCollectedKobo = integerOf(sales, totals, "vat_collected");
    report.salesTaxCollectedKobo = integerOf(sales, totals, "sales_tax_collected");

    // The cost is today's cost price of the product; a line whose product is gone costs 0.
    const QueryResult lines = conn.query(
        QStringLiteral("SELECT COALESCE(SUM(sl.quantity * COALESCE(p.cost_price_kobo, 0)), 0) "
                       "AS total_cogs, COALESCE(SUM(sl.quantity), 0) AS total_units "
                       "FROM sale_lines sl INNER JOIN sales s ON s.id = sl.sale_id "
                       "LEFT JOIN products p ON p.id = sl.product_id "
                       "WHERE s.completed_at >= ? AND s.completed_at < ?"),
        {start, end});
    const auto& lineTotals = lines.rows().front();
    report.cogsKobo = integerOf(lines, lineTotals, "total_cogs");
    report.totalUnits = integerOf(lines, lineTotals, "total_units");

    // Example: gross revenue of 100,000 less discounts of 10,000 is a net of 90,000. With a cost
    // of 60,000 the profit is 30,000 and the margin 30000 / 90000 * 100 = 33.33. VAT and sales tax
    // are reported but enter neither net nor profit.
    report.netRevenueKobo = report.grossRevenueKobo - report.discountsKobo;
    report.grossProfitKobo = report.netRevenueKobo - report.cogsKobo;
    report.marginPercent = marginOf(report.grossProfitKobo, report.netRevenueKobo);
    return report;
}

// Ranks the range's sale lines by summed quantity, breaking ties by revenue, with the bound LIMIT
// capping the result at kProductLimit rows. A line whose product is gone, or has no category, is
// shown under 'General'.
std::vector<ProductSalesMetric> ReportsRepository::productPerformance(Conn& conn,
                                                                      const QDateTime& start,
                                                                      const QDateTime& end) {
    // Grouped by the copied name too: a product renamed between sales shows once per name.
    const QueryResult result = conn.query(
        QStringLiteral("SELECT sl.product_id AS product_id, sl.product_name AS product_name, "
                       "COALESCE(p.category_name, 'General') AS category_name, "
                       "SUM(sl.quantity) AS qty_sold, SUM(sl.line_total_kobo) AS revenue_kobo, "
                       "SUM(sl.quantity * COALESCE(p.cost_price_kobo, 0)) AS cost_kobo "
                       "FROM sale_lines sl INNER JOIN sales s ON s.id = sl.sale_id "
                       "LEFT JOIN products p ON p.id = sl.product_id "
                       "WHERE s.completed_at >= ? AND s.completed_at < ? "
                       "GROUP BY sl.product_id, sl.product_name "
                       "ORDER BY qty_sold DESC, revenue_kobo DESC LIMIT ?"),
        {start, end, qint64{kProductLimit}});
    std::vector<ProductSalesMetric> metrics;
    // At most kProductLimit rows arrive, so one reservation covers the loop.
    metrics.reserve(result.size());
    for (const auto& row : result.rows()) {
        ProductSalesMetric metric;
        metric.productId = textOf(result, row, "product_id");
        metric.productName = textOf(result, row, "product_name");
        metric.categoryName = textOf(result, row, "category_name");
        metric.quantitySold = integerOf(result, row, "qty_sold");
        metric.revenueKobo = integerOf(result, row, "revenue_kobo");
        metric.costKobo = integerOf(result, row, "cost_kobo");
        // Example: revenue of 12,000 and cost of 9,000 give a profit of 3,000 and a margin of
        // 25.0.
        metric.grossProfitKobo = metric.revenueKobo - metric.costKobo;
        metric.marginPercent = marginOf(metric.grossProfitKobo, metric.revenueKobo);
        metrics.push_back(std::move(metric));
    }
    return metrics;
}

// Two reads, shifts and then movements, are joined in memory. Each shift scans the whole movement
// list, so the work grows as shifts times movements.
std::vector<ShiftDrawerAuditRow> ReportsRepository::cashDrawerAudit(Conn& conn,
                                                                    const QDateTime& start,
                                                                    const QDateTime& end) {
    // Shifts opened in the same second: the later write first.
    const auto shifts = conn.select<RegisterShift>(
        QStringLiteral(
            "WHERE opened_at >= ? AND opened_at < ? ORDER BY opened_at DESC, rowid DESC"),
        {start, end});
    // The range's movements, read once and matched to their shifts here.
    const auto movements = conn.select<CashDrawerMovement>(
        QStringLiteral("WHERE occurred_at >= ? AND occurred_at < ?"), {start, end});

    std::vector<ShiftDrawerAuditRow> rows;
    rows.reserve(shifts.size());
    for (const RegisterShift& shift : shifts) {
        ShiftDrawerAuditRow row;
        row.shiftId = shift.id;
        row.cashierName = shift.cashierName;
        row.openedAt = shift.openedAt;
        row.closedAt = shift.closedAt;
        row.status = shift.status;
        row.openingFloatKobo = shift.openingFloatKobo;
        row.cashSalesKobo = shift.totalCashSalesKobo;
        // A movement counts only if its shiftId matches and it also falls inside the range, since
        // the list was read by occurred_at.
        for (const CashDrawerMovement& movement : movements) {
            if (movement.shiftId != shift.id) continue;
            if (movement.movementType == QLatin1String("IN"))
                row.cashInKobo += movement.amountKobo;
            else if (movement.movementType == QLatin1String("OUT"))
                row.cashOutKobo += movement.amountKobo;
        }
        // A missing stored value reads as 0. Only a shift whose status is exactly OPEN gets the
        // float + sales + in - out figure; any other status keeps the stored value or 0.
        row.expectedCashKobo = shift.expectedCashKobo.value_or(0);
        if (row.expectedCashKobo == 0 && shift.status == QLatin1String("OPEN"))
            row.expectedCashKobo =
                row.openingFloatKobo + row.cashSalesKobo + row.cashInKobo - row.cashOutKobo;
        // A shift without a count or difference shows 0 for each.
        row.countedCashKobo = shift.closingCountedCashKobo.value_or(0);
        row.cashDifferenceKobo = shift.cashDifferenceKobo.value_or(0);
        rows.push_back(std::move(row));
    }
    return rows;
}

// start and end are captured by value, so the job keeps its own copies after this call returns.
QFuture<EndOfDayReport> ReportsRepository::getEndOfDayReport(QDateTime start, QDateTime end) const {
    return database_->run([start, end](Conn& conn) { return endOfDay(conn, start, end); });
}

QFuture<ProfitAndLossReport> ReportsRepository::getProfitAndLossReport(QDateTime start,
                                                                       QDateTime end) const {
    return database_->run([start, end](Conn& conn) { return profitAndLoss(conn, start, end); });
}

QFuture<std::vector<ProductSalesMetric>> ReportsRepository::getProductPerformance(
    QDateTime start, QDateTime end) const {
    return database_->run(
        [start, end](Conn& conn) { return productPerformance(conn, start, end); });
}

// As with the other getters, both selects of the audit run inside one job, so shifts and movements
// are read together.
QFuture<std::vector<ShiftDrawerAuditRow>> ReportsRepository::getCashDrawerAudit(
    QDateTime start, QDateTime end) const {
    return database_->run([start, end](Conn& conn) { return cashDrawerAudit(conn, start, end); });
}

}  // namespace quillo
