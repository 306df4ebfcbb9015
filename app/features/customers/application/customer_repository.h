#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/payment_method.h"
#include "core/domain/permission_enforcement.h"
#include "core/domain/stream.h"
#include "features/customers/domain/credit_sale_charge.h"
#include "features/customers/domain/customer_group.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

// Customer accounts: listing and finding them, creating and editing them, their credit ledger
// and the repayment of their debt. Every write is one transaction with its outbox event and runs
// the access guard first; reads are not guarded. Credit sales (checkout), refunds to store credit
// (returns) and loyalty points (the loyalty service) are written elsewhere.
class CustomerRepository : public PermissionEnforcement {
public:
    CustomerRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                       std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    CustomerRepository(const CustomerRepository&) = delete;
    CustomerRepository& operator=(const CustomerRepository&) = delete;

    // Active customers by full name. A non-blank query keeps those whose name or phone contains
    // it, in any letter case; its own "%" and "_" act as wildcards.
    Stream<std::vector<Customer>> watchCustomers(QString query) const;
    QFuture<std::optional<Customer>> getCustomer(QString customerId) const;

    // Texts are trimmed and a blank one is none; the group is upper-cased; a negative credit
    // limit is 0. A phone already in use fails with the store's uniqueness failure.
    QCoro::Task<Customer> createCustomer(
        QString fullName, std::optional<QString> phone, std::optional<QString> email,
        qint64 creditLimitKobo, std::optional<QString> address = std::nullopt,
        QString customerGroup = CustomerGroup(CustomerGroup::retail).code());
    // The same rules; a blank phone, e-mail or address clears it. Balance, points, tier and the
    // active flag stay as they are.
    QCoro::Task<> updateCustomer(QString id, QString fullName, std::optional<QString> phone,
                                 std::optional<QString> email, std::optional<QString> address,
                                 qint64 creditLimitKobo, QString customerGroup);

    // The credit ledger, newest first.
    Stream<std::vector<CustomerTransaction>> watchCustomerTransactions(QString customerId) const;

    // Lowers the debt by the amount (never below 0) and records the full amount paid; cash paid
    // during a shift also goes into that shift's drawer as a pay-in. Returns the ledger row.
    QCoro::Task<CustomerTransaction> recordDebtRepayment(
        QString customerId, qint64 amountKobo, PaymentMethod paymentMethod,
        std::optional<QString> note = std::nullopt, std::optional<QString> shiftId = std::nullopt);

    // Synchronous cores of a credit sale, which the checkout stores in its own transaction.
    // Refuses a customer who is missing or inactive, and a charge above the credit limit.
    static void checkCredit(const std::optional<Customer>& customer, qint64 creditKobo);
    // Reads the account again (a check made before the transaction may be stale, and the new
    // balance must build on the debt as it stands, or two sales would overwrite each other's),
    // checks it, and adds the charge to the debt with its ledger row.
    static void chargeCreditSale(Conn& conn, const CreditSaleCharge& charge);

private:
    AppDatabase& db_;
    std::unique_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
