/*
 * Builds the figures of one shift's X or Z report: the shift row is read first, then sales,
 * returns, drawer movements, no-sale events and cart voids that carry its id are summed into one
 * ZReport. The asynchronous build reads the clock on the calling thread, then runs the static
 * build inside one database job, where each add helper fills only its own fields of the shared
 * report. The helpers add to fields that start at zero, so each runs once per report. The expected
 * cash is set last, from the shift row when it holds a figure.
 */
#include "features/register/application/z_report_service.h"

#include "core/domain/errors.h"
#include "features/auth/application/cart_void_log.h"
#include "features/register/application/register_shift_repository.h"
#include "features/register/domain/cash_movement_type.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace quillo {

namespace {

// Action text of the staff access events that count as no-sale drawer openings.
const QString kNoSaleAction = QStringLiteral("drawer.no_sale");

// Details that are not a JSON object, or name no shift or another one, do not count.
bool namesShift(const QString& detailsJson, const std::string& shiftId) {
    // Parsing with no callback and exceptions turned off gives a discarded value instead of
    // throwing on malformed text. For example, {"shiftId":"s1"} names shift s1, while
    // {"shiftId":1} does not, because the value is not a string.
    const nlohmann::json details = nlohmann::json::parse(detailsJson.toStdString(), nullptr, false);
    if (details.is_discarded() || !details.is_object()) return false;
    const auto it = details.find("shiftId");
    return it != details.end() && it->is_string() && it->get<std::string>() == shiftId;
}

// An aggregate with no GROUP BY always returns exactly one row, so front() has a row even for a
// shift with no sales. COALESCE turns the empty sums into 0 instead of NULL.
void addSales(Conn& conn, const QString& shiftId, ZReport& report) {
    const QueryResult sums = conn.query(
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(\"total_kobo\"), 0), "
                       "COALESCE(SUM(\"discount_kobo\"), 0), COALESCE(SUM(\"vat_kobo\"), 0) "
                       "FROM \"sales\" WHERE \"shift_id\" = ?"),
        {shiftId});
    const auto& row = sums.rows().front();
    report.salesCount = sqlToInteger(row[0]);
    report.salesTotalKobo = sqlToInteger(row[1]);
    report.discountTotalKobo = sqlToInteger(row[2]);
    report.vatTotalKobo = sqlToInteger(row[3]);
}

// Rows come in rowid order, so refundsByMethod lists methods by first occurrence. Methods are
// matched as exact text. Example: CASH 500, CARD 300, CASH 200 gives [(CASH, 700), (CARD, 300)]
// and a refund total of 1000.
void addReturns(Conn& conn, const QString& shiftId, ZReport& report) {
    const auto returns =
        conn.select<Return>(QStringLiteral("WHERE \"shift_id\" = ? ORDER BY rowid"), {shiftId});
    report.returnsCount = static_cast<qint64>(returns.size());
    for (const Return& refund : returns) {
        report.refundTotalKobo += refund.totalRefundKobo;
        auto& byMethod = report.refundsByMethod;
        auto entry = std::find_if(byMethod.begin(), byMethod.end(),
                                  [&](const auto& e) { return e.first == refund.refundMethod; });
        if (entry == byMethod.end())
            byMethod.emplace_back(refund.refundMethod, refund.totalRefundKobo);
        else
            entry->second += refund.totalRefundKobo;
    }
}

// A cash refund is also an OUT, so isCashRefund must be tested before the plain OUT branch, or
// refunds would be added to pay-outs. Types other than IN and OUT add to nothing.
void addMovements(Conn& conn, const QString& shiftId, ZReport& report) {
    const auto movements = conn.select<CashDrawerMovement>(
        QStringLiteral("WHERE \"shift_id\" = ? ORDER BY rowid"), {shiftId});
    for (const CashDrawerMovement& movement : movements) {
        if (movement.movementType == cash_movement_type::kIn)
            report.payInsKobo += movement.amountKobo;
        else if (cash_movement_type::isCashRefund(movement.movementType, movement.reason))
            report.cashRefundsKobo += movement.amountKobo;
        else if (movement.movementType == cash_movement_type::kOut)
            report.payOutsKobo += movement.amountKobo;
    }
}

// After CartVoidLog::narrowToShift has narrowed the query, namesShift checks each row's details
// again, so only events whose details name exactly this shift are counted.
void addNoSales(Conn& conn, const QString& shiftId, ZReport& report) {
    QString where = QStringLiteral("WHERE \"action\" = ?");
    SqlParams params{kNoSaleAction};
    CartVoidLog::narrowToShift(where, params, shiftId);
    const QueryResult events = conn.query(
        QStringLiteral("SELECT \"details_json\" FROM \"staff_access_events\" ") + where, params);
    const std::string id = shiftId.toStdString();
    for (const auto& row : events.rows())
        if (namesShift(sqlToText(row[0]), id)) ++report.noSaleCount;
}

// Each void adds its quantity and value; an entry marked cleared also counts one cleared cart.
void addVoids(Conn& conn, const QString& shiftId, ZReport& report) {
    for (const CartVoidEntry& entry : CartVoidLog::voids(conn, {.shiftId = shiftId})) {
        report.voidedQuantity += entry.quantity();
        report.voidedValueKobo += entry.valueKobo();
        if (entry.cleared) ++report.clearedCarts;
    }
}

}  // namespace

// Only a pointer to the database is kept, so the database must outlive the service.
ZReportService::ZReportService(AppDatabase& db, std::shared_ptr<const Clock> clock)
    : db_(&db), clock_(std::move(clock)) {}

// Throws StateError before anything is summed when no shift has the id. The helpers write separate
// fields, so their order does not change the result.
ZReport ZReportService::build(Conn& conn, const QString& shiftId, const QDateTime& generatedAt) {
    std::optional<RegisterShift> shift = conn.findById<RegisterShift>(shiftId);
    if (!shift)
        throw StateError(QStringLiteral("Shift ") + shiftId + QStringLiteral(" was not found."));
    ZReport report;
    report.shift = std::move(*shift);
    report.generatedAt = generatedAt;
    addSales(conn, shiftId, report);
    addReturns(conn, shiftId, report);
    addMovements(conn, shiftId, report);
    addNoSales(conn, shiftId, report);
    addVoids(conn, shiftId, report);
    // A closed shift keeps the figure it was closed against, whatever was added later.
    report.expectedCashKobo = report.shift.expectedCashKobo
                                  ? *report.shift.expectedCashKobo
                                  : RegisterShiftRepository::expectedCash(conn, shiftId);
    return report;
}

// The time is taken when the report is asked for, not when the job runs. The shift id and time are
// captured by value because the job can run after this call returns.
QFuture<ZReport> ZReportService::build(QString shiftId) const {
    const QDateTime generatedAt = clock_->now();
    return db_->run(
        [shiftId, generatedAt](Conn& conn) { return build(conn, shiftId, generatedAt); });
}

}  // namespace quillo
