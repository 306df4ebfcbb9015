/*
 * Stores and reads customer accounts. Reads are unguarded live streams or single queries through
 * db_. Each write first awaits the access guard, then validates and normalises its input, draws
 * its ids and the UTC time outside the database, and finally stores the row change together with a
 * sync outbox event inside one db_.transaction. A debt repayment is checked twice: once before its
 * transaction to refuse early, and again inside it through storeRepayment. The static credit-sale
 * helpers run on a connection the caller already holds and write no outbox event of their own.
 */
#include "features/customers/application/customer_repository.h"

#include "core/database/sync_outbox_store.h"
#include "core/domain/errors.h"
#include "features/promotions/domain/customer_tier.h"
#include "features/register/domain/cash_movement_type.h"

#include <qcoro/qcorofuture.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace quillo {
namespace {

// Event types written to the sync outbox; kPayment is the ledger transaction type of a repayment,
// beside the inline "CREDIT_SALE".
const QString kCustomerCreated = QStringLiteral("CUSTOMER_CREATED");
const QString kCustomerUpdated = QStringLiteral("CUSTOMER_UPDATED");
const QString kCustomerDebtRepaid = QStringLiteral("CUSTOMER_DEBT_REPAID");
const QString kPayment = QStringLiteral("PAYMENT");

// Absent stays absent, whitespace-only becomes absent, and anything else is trimmed: " 0803 "
// gives "0803", "   " gives none.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString requiredFullName(const QString& fullName) {
    QString trimmed = fullName.trimmed();
    // The callers run this before drawing any id or opening a transaction, so a blank name costs
    // nothing but the access check.
    if (trimmed.isEmpty())
        throw ArgumentError(QStringLiteral("Customer full name cannot be empty."));
    return trimmed;
}

qint64 storedCreditLimit(qint64 creditLimitKobo) {
    // A negative limit is stored as 0: -500 becomes 0, and 0 means any positive credit charge is
    // refused by checkCredit.
    return std::max<qint64>(0, creditLimitKobo);
}

StateError customerNotFound(const QString& customerId) {
    return StateError(QStringLiteral("Customer ") + customerId + QStringLiteral(" was not found."));
}

// Both checks run before the transaction, so a refused repayment opens none, and again inside
// it on the fresh row.
void requireDebt(const std::optional<Customer>& customer, const QString& customerId) {
    if (!customer) throw customerNotFound(customerId);
    // Zero counts as no debt, and so does a negative balance; the refusal names the customer by
    // full name.
    if (customer->outstandingBalanceKobo <= 0) {
        throw StateError(customer->fullName +
                         QStringLiteral(" does not have any outstanding debt balance."));
    }
}

// A repayment settled before its transaction opens.
struct Repayment {
    QString transactionId;
    QString customerId;
    qint64 amountKobo = 0;
    QString paymentMethod;
    QString note;
    // Set only for a cash repayment made with a shift; drawerMovementId is drawn only then and is
    // otherwise left empty and unused.
    std::optional<QString> drawerShiftId;
    QString drawerMovementId;
    QString outboxId;
    // One UTC instant shared by the balance update, the ledger row, the drawer movement and the
    // outbox event.
    QDateTime at;
};

CustomerTransaction storeRepayment(Conn& conn, const Repayment& repayment) {
    // Read again here: the balance must build on the debt as it stands now, or a credit sale or
    // another repayment committed since the first read would be overwritten.
    const std::optional<Customer> current = conn.findById<Customer>(repayment.customerId);
    requireDebt(current, repayment.customerId);
    const Customer& customer = *current;
    // The balance stops at 0, but the ledger, the drawer and the payload all record the full
    // amount: a debt of 5,000 kobo repaid with 8,000 gives balanceAfter 0 and an amount of 8,000.
    const qint64 balanceAfter =
        std::max<qint64>(0, customer.outstandingBalanceKobo - repayment.amountKobo);

    CustomersCompanion change;
    change.outstandingBalanceKobo = balanceAfter;
    change.updatedAt = repayment.at;
    // requireDebt has just found the row inside this transaction, so the update count is not
    // checked here.
    conn.updateById(change, customer.id);

    conn.insert(CustomerTransactionsCompanion::insert({.id = repayment.transactionId,
                                                       .customerId = customer.id,
                                                       .transactionType = kPayment,
                                                       .amountKobo = repayment.amountKobo,
                                                       .balanceAfterKobo = balanceAfter,
                                                       .note = repayment.note,
                                                       .occurredAt = repayment.at}));

    // Only recordDebtRepayment's cash-with-shift case sets this, so other payments write no drawer
    // movement.
    if (repayment.drawerShiftId) {
        conn.insert(CashDrawerMovementsCompanion::insert(
            {.id = repayment.drawerMovementId,
             .shiftId = *repayment.drawerShiftId,
             .movementType = cash_movement_type::kIn,
             .amountKobo = repayment.amountKobo,
             .reason = QStringLiteral("Customer Debt Repayment: ") + customer.fullName,
             .occurredAt = repayment.at}));
    }

    // ordered_json keeps the keys in insertion order. The payload carries the payment method's
    // name but not the note.
    nlohmann::ordered_json payload;
    payload["transaction_id"] = codec::jsonValue(repayment.transactionId);
    payload["customer_id"] = codec::jsonValue(customer.id);
    payload["amount_kobo"] = repayment.amountKobo;
    payload["balance_after_kobo"] = balanceAfter;
    payload["payment_method"] = codec::jsonValue(repayment.paymentMethod);
    SyncOutboxStore::append(conn, repayment.outboxId, kCustomerDebtRepaid, customer.id, payload,
                            repayment.at);

    return conn.getById<CustomerTransaction>(repayment.transactionId);
}

}  // namespace

// The repository owns the id generator outright and shares the clock.
CustomerRepository::CustomerRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                       std::shared_ptr<const Clock> clock)
    : db_(db), ids_(std::move(ids)), clock_(std::move(clock)) {}

Stream<std::vector<Customer>> CustomerRepository::watchCustomers(QString query) const {
    // The needle is lower-cased to match LOWER("full_name"); the phone is compared as stored.
    const QString needle = query.trimmed().toLower();
    // needle is captured by value, so the query closure keeps its own copy after this call
    // returns.
    return db_.watch<std::vector<Customer>>(reads<Customer>(), [needle](Conn& conn) {
        if (needle.isEmpty()) {
            return conn.select<Customer>(
                QStringLiteral("WHERE \"is_active\" = 1 ORDER BY \"full_name\" ASC, rowid"));
        }
        // A query " Ade " gives the needle "ade" and the pattern "%ade%", which is bound to both
        // the name and the phone test.
        const QString pattern = QLatin1Char('%') + needle + QLatin1Char('%');
        return conn.select<Customer>(
            QStringLiteral("WHERE \"is_active\" = 1 AND (LOWER(\"full_name\") LIKE ? OR "
                           "(\"phone\" IS NOT NULL AND \"phone\" LIKE ?)) "
                           "ORDER BY \"full_name\" ASC, rowid"),
            {pattern, pattern});
    });
}

QFuture<std::optional<Customer>> CustomerRepository::getCustomer(QString customerId) const {
    // Gives nullopt for an unknown id; no access check.
    return db_.run([customerId](Conn& conn) { return conn.findById<Customer>(customerId); });
}

QCoro::Task<Customer> CustomerRepository::createCustomer(
    QString fullName, std::optional<QString> phone, std::optional<QString> email,
    qint64 creditLimitKobo, std::optional<QString> address, QString customerGroup) {
    QCoro::Task<> access = enforceAccess();
    // The guard is awaited before validation, id drawing and the clock read, so a refused caller
    // draws no ids.
    co_await access;
    const QString name = requiredFullName(fullName);
    // Two ids: one for the customer row and one for its outbox event.
    const QString id = ids_->next();
    const QString outboxId = ids_->next();
    const QDateTime now = clock_->now().toUTC();

    const CustomersCompanion row =
        CustomersCompanion::insert({.id = id,
                                    .fullName = name,
                                    .phone = trimmedOrNone(phone),
                                    .email = trimmedOrNone(email),
                                    .address = trimmedOrNone(address),
                                    .creditLimitKobo = storedCreditLimit(creditLimitKobo),
                                    .outstandingBalanceKobo = 0,
                                    .loyaltyPoints = 0,
                                    .loyaltyTier = CustomerTier(CustomerTier::bronze).code(),
                                    .customerGroup = customerGroup.toUpper(),
                                    .totalPointsEarned = 0,
                                    .isActive = true,
                                    .createdAt = now,
                                    .updatedAt = now});

    // The payload sends id, name, phone, credit limit and group; e-mail and address are stored in
    // the row but not sent.
    nlohmann::ordered_json payload;
    payload["id"] = codec::jsonValue(id);
    payload["full_name"] = codec::jsonValue(name);
    payload["phone"] = codec::jsonValue(row.phone.value());
    payload["credit_limit_kobo"] = row.creditLimitKobo.value();
    payload["customer_group"] = codec::jsonValue(row.customerGroup.value());

    // The insert, its outbox event and the read-back share one transaction, so the returned
    // Customer holds the values as stored.
    QFuture<Customer> created = db_.transaction([row, payload, outboxId, now](Conn& conn) {
        conn.insert(row);
        SyncOutboxStore::append(conn, outboxId, kCustomerCreated, row.id.value(), payload, now);
        return conn.getById<Customer>(row.id.value());
    });
    co_return co_await created;
}

QCoro::Task<> CustomerRepository::updateCustomer(QString id, QString fullName,
                                                 std::optional<QString> phone,
                                                 std::optional<QString> email,
                                                 std::optional<QString> address,
                                                 qint64 creditLimitKobo, QString customerGroup) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    const QString name = requiredFullName(fullName);
    const QDateTime now = clock_->now().toUTC();
    // The outbox id is drawn even when the customer later turns out to be missing.
    const QString outboxId = ids_->next();

    CustomersCompanion change;
    change.fullName = name;
    change.phone = trimmedOrNone(phone);
    change.email = trimmedOrNone(email);
    change.address = trimmedOrNone(address);
    change.customerGroup = customerGroup.toUpper();
    change.creditLimitKobo = storedCreditLimit(creditLimitKobo);
    change.updatedAt = now;

    // Unlike creation, the update payload carries no phone.
    nlohmann::ordered_json payload;
    payload["id"] = codec::jsonValue(id);
    payload["full_name"] = codec::jsonValue(name);
    payload["credit_limit_kobo"] = change.creditLimitKobo.value();
    payload["customer_group"] = codec::jsonValue(change.customerGroup.value());

    QFuture<void> stored = db_.transaction([id, change, payload, outboxId, now](Conn& conn) {
        // An edit of a customer that is not there stores nothing, so it must not say it did.
        if (conn.updateById(change, id) == 0) throw customerNotFound(id);
        SyncOutboxStore::append(conn, outboxId, kCustomerUpdated, id, payload, now);
    });
    co_await stored;
}

Stream<std::vector<CustomerTransaction>> CustomerRepository::watchCustomerTransactions(
    QString customerId) const {
    return db_.watch<std::vector<CustomerTransaction>>(
        reads<CustomerTransaction>(), [customerId](Conn& conn) {
            // rowid DESC orders entries with the same occurred_at so that the later-inserted one
            // comes first.
            return conn.select<CustomerTransaction>(
                QStringLiteral("WHERE \"customer_id\" = ? ORDER BY \"occurred_at\" DESC, "
                               "rowid DESC"),
                {customerId});
        });
}

QCoro::Task<CustomerTransaction> CustomerRepository::recordDebtRepayment(
    QString customerId, qint64 amountKobo, PaymentMethod paymentMethod, std::optional<QString> note,
    std::optional<QString> shiftId) {
    QCoro::Task<> access = enforceAccess();
    co_await access;
    // Zero and negative amounts are refused before any read or transaction.
    if (amountKobo < 1)
        throw ArgumentError(QStringLiteral("Repayment amount must be greater than zero."));

    // This read serves only the early refusal; storeRepayment reads the row again inside the
    // transaction.
    QFuture<std::optional<Customer>> read = getCustomer(customerId);
    const std::optional<Customer> customer = co_await read;
    requireDebt(customer, customerId);

    Repayment repayment;
    repayment.transactionId = ids_->next();
    repayment.customerId = customerId;
    repayment.amountKobo = amountKobo;
    repayment.paymentMethod = paymentMethod.name();
    repayment.note =
        note ? *note : QStringLiteral("Debt Repayment via ") + paymentMethod.name().toUpper();
    // A non-cash payment, or cash with no shift, writes no drawer movement and draws no movement
    // id.
    if (paymentMethod == PaymentMethod::cash && shiftId) {
        repayment.drawerShiftId = shiftId;
        repayment.drawerMovementId = ids_->next();
    }
    // Every id and the time are settled before the transaction, so the lambda captures a complete
    // Repayment by value.
    repayment.outboxId = ids_->next();
    repayment.at = clock_->now().toUTC();

    QFuture<CustomerTransaction> stored =
        db_.transaction([repayment](Conn& conn) { return storeRepayment(conn, repayment); });
    co_return co_await stored;
}

void CustomerRepository::checkCredit(const std::optional<Customer>& customer, qint64 creditKobo) {
    // A zero or negative charge skips every check, even for a missing customer.
    if (creditKobo <= 0) return;
    if (!customer || !customer->isActive)
        throw StateError(QStringLiteral("Selected customer is inactive or does not exist."));
    // The charge must fit beside the existing debt: with a limit of 10,000 kobo and a debt of
    // 7,000, a charge of 3,000 passes (10,000 is not below 10,000) and 3,001 is refused.
    if (customer->creditLimitKobo < creditKobo + customer->outstandingBalanceKobo) {
        throw StateError(QStringLiteral("Credit limit exceeded for %1. Credit Limit: %2 kobo, "
                                        "Current Debt: %3 kobo, New Credit Requested: %4 kobo.")
                             .arg(customer->fullName, QString::number(customer->creditLimitKobo),
                                  QString::number(customer->outstandingBalanceKobo),
                                  QString::number(creditKobo)));
    }
}

void CustomerRepository::chargeCreditSale(Conn& conn, const CreditSaleCharge& charge) {
    const std::optional<Customer> current = conn.findById<Customer>(charge.customerId);
    checkCredit(current, charge.amountKobo);
    // The new debt is the freshly read balance plus the charge, and it is written to both the
    // account and the CREDIT_SALE ledger row.
    const qint64 balance = current->outstandingBalanceKobo + charge.amountKobo;

    CustomersCompanion change;
    change.outstandingBalanceKobo = balance;
    change.updatedAt = charge.occurredAt;
    conn.updateById(change, current->id);

    // The ledger row links the sale id and names the receipt number in its note.
    conn.insert(CustomerTransactionsCompanion::insert(
        {.id = charge.transactionId,
         .customerId = current->id,
         .transactionType = QStringLiteral("CREDIT_SALE"),
         .amountKobo = charge.amountKobo,
         .balanceAfterKobo = balance,
         .saleId = charge.saleId,
         .note = QStringLiteral("Credit purchase on receipt #") + charge.receiptNumber,
         .occurredAt = charge.occurredAt}));
}

}  // namespace quillo
