#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "features/checkout/domain/checkout_command.h"
#include "features/checkout/domain/completed_sale.h"
#include "features/checkout/domain/sale_calculation.h"
#include "features/register/domain/shift_sale_totals.h"

#include <qcoro/qcorotask.h>
#include <QDateTime>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillo {

// Turns a priced cart into a stored sale: the sale, its payments, the customer's debt, the shift's
// totals, the lines, the stock movements, the lot depletion and the sale's outbox event are
// written in one transaction, or nothing is. The access guard checks the `checkout` permission.
class CheckoutRepository : public PermissionEnforcement {
public:
    using Guard = std::function<QCoro::Task<>()>;

    // The generator is called from the caller's thread and from the database worker, under a
    // lock of the repository's own.
    CheckoutRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                       std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // Approval of a discounted sale; awaited only when the sale carries a discount.
    Guard discountGuard;
    // Access to customer accounts; awaited when the sale has a customer or a credit tender.
    Guard customerGuard;

    // Runs the guards, checks the command, the tenders and the customer's credit, then stores
    // the sale in one transaction.
    QCoro::Task<CompletedSale> completeSale(CheckoutCommand command);

    // The same sale on the caller's connection, without the guards, so that another operation
    // can store a sale inside its own transaction. Must run inside a transaction: a failure
    // leaves the rollback to the caller.
    CompletedSale completeSale(Conn& conn, const CheckoutCommand& command);

private:
    // A sale settled before its transaction opens.
    struct PreparedSale {
        CheckoutCommand command;
        QString saleId;
        QString receiptNumber;
        QDateTime completedAt;  // UTC, with its milliseconds
        SaleCalculation calculation;
        qint64 totalKobo = 0;
        std::vector<PaymentLine> tenders;
        qint64 creditKobo = 0;
    };

    static void validate(const CheckoutCommand& command);
    PreparedSale prepare(CheckoutCommand command);
    static bool namesCustomer(const CheckoutCommand& command);
    static std::optional<Customer> readCustomer(Conn& conn, const CheckoutCommand& command);
    void storeSale(Conn& conn, const PreparedSale& sale, const std::optional<Customer>& customer);
    static ShiftSaleTotals shiftTotalsOf(const std::vector<PaymentLine>& tenders);
    QString nextId();

    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::mutex idMutex_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
