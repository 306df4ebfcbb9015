/*
 * Wraps two reads as jobs on the database worker. voids passes its filter on to CartVoidLog, using
 * a default-constructed filter when none is given. discountedSales selects sales by discount and
 * completion range.
 */
#include "features/reports/application/till_audit_report.h"

namespace quillo {

TillAuditReport::TillAuditReport(AppDatabase& db) : db_(db) {}

QFuture<std::vector<CartVoidEntry>> TillAuditReport::voids(VoidFilter filter) const {
    return db_.run([filter](Conn& conn) { return CartVoidLog::voids(conn, filter); });
}

QFuture<std::vector<CartVoidEntry>> TillAuditReport::voids() const {
    return voids(VoidFilter{});
}

QFuture<std::vector<Sale>> TillAuditReport::discountedSales(QDateTime start, QDateTime end) const {
    return db_.run([start, end](Conn& conn) {
        // rowid DESC puts the later write first among sales completed in the same second.
        return conn.select<Sale>(
            QStringLiteral("WHERE \"discount_kobo\" > 0 AND \"completed_at\" >= ? AND "
                           "\"completed_at\" < ? ORDER BY \"completed_at\" DESC, rowid DESC"),
            {start, end});
    });
}

}  // namespace quillo
