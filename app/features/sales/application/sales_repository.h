#pragma once

#include "core/database/app_database.h"
#include "features/sales/domain/receipt.h"

#include <QFuture>

#include <optional>
#include <vector>

namespace quillo {

// The read side of completed sales; it writes nothing, so it carries no guard.
class SalesRepository {
public:
    explicit SalesRepository(AppDatabase& db) : db_(db) {}

    AppDatabase& database() const { return db_; }

    // A sale that does not exist fails with "No element".
    QFuture<Receipt> receiptFor(const QString& saleId) const;
    // The newest sale, of one shift when given; seconds tie on the receipt number.
    QFuture<std::optional<Sale>> latestSale(const std::optional<QString>& shiftId) const;
    Stream<std::vector<Sale>> watchSales() const;

    static Receipt receiptFor(Conn& conn, const QString& saleId);

private:
    AppDatabase& db_;
};

}  // namespace quillo
