#include "features/auth/application/cart_void_log.h"

namespace quillo {

std::vector<CartVoidEntry> CartVoidLog::voids(Conn& conn, const Filter& filter) {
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
    if (filter.shiftId) narrowToShift(where, params, *filter.shiftId);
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

void CartVoidLog::narrowToShift(QString& where, SqlParams& params, const QString& shiftId) {
    // Without a backslash a JSON text holds each string exactly as written between its quotes,
    // so details naming the shift contain it in quotes; details with any escape are all kept.
    where += QStringLiteral(
        " AND (instr(\"details_json\", ?) > 0 OR instr(\"details_json\", char(92)) > 0)");
    params.emplace_back(QLatin1Char('"') + shiftId + QLatin1Char('"'));
}

}  // namespace quillo
