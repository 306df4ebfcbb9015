#pragma once

#include "core/database/app_database.h"
#include "features/sales/domain/receipt.h"
#include "features/sales/domain/receipt_details.h"

#include <QFuture>

#include <optional>
#include <vector>

namespace quillo {

// The read side of completed sales; it writes nothing, so it carries no guard.
class SalesRepository {
public:
    explicit SalesRepository(AppDatabase& db) : db_(db) {}

    // A sale that does not exist fails with "No element".
    QFuture<Receipt> receiptFor(const QString& saleId) const;
    // The sale with the store's settings row and the shift given (the sale's own when none is),
    // in one job; none when the sale does not exist. A settings row or shift that cannot be read
    // is left out.
    QFuture<std::optional<ReceiptDetails>> receiptDetails(
        const QString& saleId, const std::optional<QString>& shiftId) const;
    // The newest sale, of one shift when given; seconds tie on the receipt number.
    QFuture<std::optional<Sale>> latestSale(const std::optional<QString>& shiftId) const;
    Stream<std::vector<Sale>> watchSales() const;

    static Receipt receiptFor(Conn& conn, const QString& saleId);
    static std::optional<ReceiptDetails> receiptDetails(Conn& conn, const QString& saleId,
                                                        const std::optional<QString>& shiftId);

private:
    AppDatabase& db_;
};

}  // namespace quillo
