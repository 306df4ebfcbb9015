#include "features/reports/application/till_audit_report.h"

namespace quillo {

TillAuditReport::TillAuditReport(AppDatabase& db) : db_(db) {}

std::vector<CartVoidEntry> TillAuditReport::voids(Conn& conn, const VoidFilter& filter) {
    QString where = QStringLiteral("WHERE \"action\" = ?");
    SqlParams params{QStringLiteral("cart.void")};
    if (filter.start) {
        where += QStringLiteral(" AND \"occurred_at\" >= ?");
        params.emplace_back(*filter.start);
    }
    if (filter.end) {
        where += QStringLiteral(" AND \"occurred_at\" < ?");
        params.emplace_back(*filter.end);
    }
    // Voids logged in the same second: the later write first.
    where += QStringLiteral(" ORDER BY \"occurred_at\" DESC, rowid DESC");

    std::vector<CartVoidEntry> entries;
    for (const StaffAccessEvent& event : conn.select<StaffAccessEvent>(where, params)) {
        std::optional<CartVoidEntry> entry = CartVoidEntry::fromEvent(event);
        if (!entry) continue;
        // Applied after parsing: a void logged without a shift never matches a shift.
        if (filter.shiftId && entry->shiftId != filter.shiftId) continue;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

QFuture<std::vector<CartVoidEntry>> TillAuditReport::voids(VoidFilter filter) const {
    return db_.run([filter](Conn& conn) { return voids(conn, filter); });
}

QFuture<std::vector<CartVoidEntry>> TillAuditReport::voids() const {
    return voids(VoidFilter{});
}

QFuture<std::vector<Sale>> TillAuditReport::discountedSales(QDateTime start, QDateTime end) const {
    return db_.run([start, end](Conn& conn) {
        return conn.select<Sale>(
            QStringLiteral("WHERE \"discount_kobo\" > 0 AND \"completed_at\" >= ? AND "
                           "\"completed_at\" < ? ORDER BY \"completed_at\" DESC, rowid DESC"),
            {start, end});
    });
}

}  // namespace quillo
