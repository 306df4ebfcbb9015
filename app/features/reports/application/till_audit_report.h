#pragma once

#include "core/database/app_database.h"
#include "features/auth/application/cart_void_log.h"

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
    using VoidFilter = CartVoidLog::Filter;

    explicit TillAuditReport(AppDatabase& db);

    // Newest first; events that give no entry are left out.
    QFuture<std::vector<CartVoidEntry>> voids(VoidFilter filter) const;
    QFuture<std::vector<CartVoidEntry>> voids() const;
    // Sales with a discount completed in [start, end), newest first.
    QFuture<std::vector<Sale>> discountedSales(QDateTime start, QDateTime end) const;

private:
    AppDatabase& db_;
};

}  // namespace quillo
