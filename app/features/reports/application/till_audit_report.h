#pragma once

#include "core/database/app_database.h"
#include "features/reports/domain/cart_void_entry.h"

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// What a manager audits at the till: the cart voids of the staff access-event log and the sales
// completed with a discount. Reads only; made for each query.
class TillAuditReport {
public:
    // Every bound is optional: start included, end excluded; the shift is matched after parsing.
    struct VoidFilter {
        std::optional<QDateTime> start{};
        std::optional<QDateTime> end{};
        std::optional<QString> shiftId{};
    };

    explicit TillAuditReport(AppDatabase& db);

    // Newest first; events that give no entry are left out.
    QFuture<std::vector<CartVoidEntry>> voids(VoidFilter filter) const;
    QFuture<std::vector<CartVoidEntry>> voids() const;
    // Sales with a discount completed in [start, end), newest first.
    QFuture<std::vector<Sale>> discountedSales(QDateTime start, QDateTime end) const;

    // Synchronous core, usable inside another operation's job.
    static std::vector<CartVoidEntry> voids(Conn& conn, const VoidFilter& filter);

    // Narrows a query of staff access events to those whose details text may name the shift:
    // every event whose parsed details hold "shiftId" equal to it is kept, so the caller's
    // check after parsing still decides, over far fewer rows.
    static void narrowToShift(QString& where, SqlParams& params, const QString& shiftId);

private:
    AppDatabase& db_;
};

}  // namespace quillo
