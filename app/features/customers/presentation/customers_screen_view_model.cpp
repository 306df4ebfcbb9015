/*
 * Backs the customers screen with three live lists: the searched customers, and the selected
 * customer's credit transactions and points history. Changing the search restarts the customer
 * stream. The first row to arrive becomes the selection when there is none, and each new selection
 * restarts both ledger streams. The two dialog actions capture what they need before their first
 * await, write through the repositories, read the customer back and reselect it, then report
 * success or failure through notify. Every await is followed by a liveness check, so a destroyed
 * view model is never touched.
 */
#include "features/customers/presentation/customers_screen_view_model.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/domain/notice.h"
#include "core/domain/typed_amount.h"
#include "features/customers/application/customer_repository.h"
#include "features/customers/domain/customer_account_texts.h"
#include "features/customers/domain/customer_group.h"
#include "features/loyalty/application/loyalty_service.h"
#include "features/register/application/register_shift_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {

using Texts = CustomerAccountTexts;

// A typed naira amount in kobo; text that is not a number, or no amount at all, is 0.
qint64 typedKoboOrZero(const QString& text) {
    // Collapses both "no amount" and "not a number" to 0, so a blank credit limit saves as no
    // credit and is not rejected.
    return typedAmountKobo(text).value_or(0);
}

// Always yields a value, so an empty field reaches the repository as an empty string, not as
// nullopt.
std::optional<QString> given(const QString& text) {
    return text;
}

// Serves the row's one-line summary only to the display and accessibility roles; any other role
// gets an empty QVariant.
template <typename Row>
QVariant spoken(const Row& row, int role, QString (*text)(const Row&)) {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    return text(row);
}

// Joins name, tier badge, optional group badge, phone or its placeholder, points, and debt when it
// is listed, with ", " between them.
QString customerSummary(const Customer& c) {
    QStringList parts{c.fullName, Texts::tierBadge(c.loyaltyTier)};
    if (auto group = Texts::groupBadge(c)) parts << *group;
    parts << Texts::phoneOrNone(c) << Texts::points(c);
    if (auto debt = Texts::listedDebt(c)) parts << *debt;
    return parts.join(QStringLiteral(", "));
}

QString transactionSummary(const CustomerTransaction& t) {
    QStringList parts{Texts::transactionTitle(t)};
    // A present but empty note is skipped so the summary has no blank ", , " segment.
    if (t.note && !t.note->isEmpty()) parts << *t.note;
    parts << Texts::ledgerTime(t.occurredAt) << Texts::transactionAmount(t)
          << Texts::transactionBalance(t);
    return parts.join(QStringLiteral(", "));
}

QString pointsSummary(const LoyaltyPointsLedgerData& p) {
    QStringList parts{Texts::pointsReason(p)};
    // The sale text goes in without its first two characters.
    if (p.saleId) parts << Texts::pointsSale(p).mid(2);
    parts << Texts::ledgerTime(p.occurredAt) << Texts::pointsDelta(p) << Texts::pointsBalance(p);
    return parts.join(QStringLiteral(", "));
}

}  // namespace

const QString CustomersScreenViewModel::kNoCustomers = QStringLiteral("No customers found");
const QString CustomersScreenViewModel::kNoSelection =
    QStringLiteral("Select a customer to view account details");
const QString CustomersScreenViewModel::kNoTransactions =
    QStringLiteral("No transactions recorded for this customer yet.");
const QString CustomersScreenViewModel::kNoPointsActivity =
    QStringLiteral("No points activity recorded for this customer yet.");

// Each list model is keyed by the row's id and has a single column whose text comes from the
// matching summary function.
CustomersScreenViewModel::CustomersScreenViewModel(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      customers_(new LiveListModel<Customer>(
          [](const Customer& c) { return c.id; },
          {{QStringLiteral("Customer"),
            [](const Customer& c, int role) { return spoken(c, role, &customerSummary); }}},
          this)),
      transactions_(
          new LiveListModel<CustomerTransaction>([](const CustomerTransaction& t) { return t.id; },
                                                 {{QStringLiteral("Transaction"),
                                                   [](const CustomerTransaction& t, int role) {
                                                       return spoken(t, role, &transactionSummary);
                                                   }}},
                                                 this)),
      pointsLedger_(new LiveListModel<LoyaltyPointsLedgerData>(
          [](const LoyaltyPointsLedgerData& p) { return p.id; },
          {{QStringLiteral("Points"), [](const LoyaltyPointsLedgerData& p,
                                         int role) { return spoken(p, role, &pointsSummary); }}},
          this)) {
    // The first customer becomes the selection once the list shows anybody.
    connect(customers_, &QAbstractItemModel::rowsInserted, this,
            &CustomersScreenViewModel::selectFirstWhenNone);
    // A reset fills the model without rowsInserted, so it needs the same hook to pick the first
    // customer.
    connect(customers_, &QAbstractItemModel::modelReset, this,
            &CustomersScreenViewModel::selectFirstWhenNone);
    // A state change, such as a load finishing or failing, also alters listMessage(), so the view
    // is told to redraw.
    connect(customers_, &KeyedListModel::stateChanged, this, [this] {
        selectFirstWhenNone();
        emit changed();
    });
    // Starts the first customer stream with the empty search.
    listCustomers();
}

void CustomersScreenViewModel::setSearchText(const QString& text) {
    // Returning early on unchanged text avoids restarting the stream on every keystroke that
    // leaves the text the same.
    if (text == searchText_) return;
    searchText_ = text;
    listCustomers();
    emit changed();
}

void CustomersScreenViewModel::select(const Customer& customer) {
    // Reselecting the same id, as after a save, refreshes the copied figures but keeps the ledger
    // streams running.
    const bool other = !selected_ || selected_->id != customer.id;
    selected_ = customer;
    if (other) followLedgers();
    emit changed();
}

void CustomersScreenViewModel::setLedger(Ledger ledger) {
    if (ledger == ledger_) return;
    ledger_ = ledger;
    emit changed();
}

QString CustomersScreenViewModel::listMessage() const {
    // Stays empty while loading or after a failure, so "No customers found" appears only for a
    // finished, empty result.
    if (customers_->state() != KeyedListModel::State::Ready || customers_->rowCount() > 0)
        return {};
    return kNoCustomers;
}

bool CustomersScreenViewModel::canRecordRepayment() const {
    return selected_ && Texts::owes(*selected_);
}

CustomerForm CustomersScreenViewModel::newCustomerForm() {
    CustomerForm form;
    // A new customer starts with a "0" credit limit and the retail group.
    form.creditLimit = QStringLiteral("0");
    form.group = CustomerGroup(CustomerGroup::retail).code();
    return form;
}

std::optional<CustomerForm> CustomersScreenViewModel::editForm() const {
    if (!selected_) return std::nullopt;
    CustomerForm form;
    form.fullName = selected_->fullName;
    // Absent optional fields become empty strings, because the form holds plain text.
    form.phone = selected_->phone.value_or(QString());
    form.email = selected_->email.value_or(QString());
    form.address = selected_->address.value_or(QString());
    form.creditLimit = Texts::wholeNaira(selected_->creditLimitKobo);
    form.group = selected_->customerGroup;
    return form;
}

bool CustomersScreenViewModel::canSave(const CustomerForm& form) {
    return !form.fullName.trimmed().isEmpty();
}

QString CustomersScreenViewModel::customerDialogTitle(bool editing) {
    return editing ? QStringLiteral("Edit Customer Profile")
                   : QStringLiteral("Register New Customer");
}

std::optional<RepaymentForm> CustomersScreenViewModel::repaymentForm() const {
    if (!selected_) return std::nullopt;
    RepaymentForm form;
    form.amount = Texts::wholeNaira(selected_->outstandingBalanceKobo);
    return form;
}

bool CustomersScreenViewModel::canRecord(const RepaymentForm& form) {
    // Below one kobo the store would refuse the amount anyway.
    const std::optional<std::int64_t> kobo = typedAmountKobo(form.amount);
    // Text that is not an amount gives nullopt, and "0" gives 0; both keep the dialog open.
    return kobo && *kobo >= 1;
}

QString CustomersScreenViewModel::repaymentTitle() const {
    return QStringLiteral("Record Repayment: ") + (selected_ ? selected_->fullName : QString());
}

QCoro::Task<> CustomersScreenViewModel::saveCustomer(CustomerForm form,
                                                     std::optional<QString> editingId) {
    // The task can outlive the view model, so each resumption checks this pointer before touching
    // members.
    QPointer<CustomersScreenViewModel> self(this);
    CustomerRepository& customers = services_.customers;
    // The limit is read once, before branching, so create and update store the same value.
    const qint64 limitKobo = typedKoboOrZero(form.creditLimit);
    try {
        if (!editingId) {
            auto created = customers.createCustomer(form.fullName.trimmed(), given(form.phone),
                                                    given(form.email), limitKobo,
                                                    given(form.address), form.group);
            Customer customer = co_await created;
            if (!self) co_return;
            // Selecting the new customer follows its ledgers at once, since its id differs from
            // any earlier selection.
            select(customer);
            emit notify(
                QStringLiteral("Customer \"%1\" registered successfully.").arg(customer.fullName),
                MessageKind::Success);
            co_return;
        }
        auto updated =
            customers.updateCustomer(*editingId, form.fullName.trimmed(), given(form.phone),
                                     given(form.email), given(form.address), limitKobo, form.group);
        co_await updated;
        // The update returns nothing, so the record is read back to refresh the selected copy. If
        // it has vanished, the old selection stays, but success is still reported.
        auto reread = customers.getCustomer(*editingId);
        std::optional<Customer> customer = co_await reread;
        if (!self) co_return;
        if (customer) select(*customer);
        emit notify(QStringLiteral("Customer updated successfully."), MessageKind::Success);
    } catch (...) {
        // Any failure, including from the reread, becomes one error notice, unless the view model
        // is already gone.
        if (self) failed("saving a customer", std::current_exception());
    }
}

QCoro::Task<> CustomersScreenViewModel::recordRepayment(RepaymentForm form) {
    QPointer<CustomersScreenViewModel> self(this);
    // Without a selection there is nothing to repay, so it returns quietly.
    if (!selected_) co_return;
    // Id, amount and note are captured before the first await, so a selection change while waiting
    // cannot redirect the payment.
    const QString customerId = selected_->id;
    const qint64 amountKobo = typedKoboOrZero(form.amount);
    const QString note = form.note.trimmed();
    CustomerRepository& customers = services_.customers;
    try {
        auto shiftRead = services_.shifts.getActiveShift();
        std::optional<RegisterShift> shift = co_await shiftRead;
        if (!self) co_return;
        std::optional<QString> shiftId;
        // With no open shift, the repayment is recorded with no shift id.
        if (shift) shiftId = shift->id;
        auto recorded = customers.recordDebtRepayment(
            customerId, amountKobo, form.method,
            note.isEmpty() ? std::nullopt : std::optional<QString>(note), shiftId);
        co_await recorded;
        auto reread = customers.getCustomer(customerId);
        std::optional<Customer> customer = co_await reread;
        if (!self) co_return;
        // Reselecting by the captured id brings the paid customer back, even if the user picked
        // someone else meanwhile.
        if (customer) select(*customer);
        emit notify(QStringLiteral("Payment of %1 recorded successfully.")
                        .arg(Money::formatNaira(amountKobo)),
                    MessageKind::Success);
    } catch (...) {
        if (self) failed("recording a repayment", std::current_exception());
    }
}

void CustomersScreenViewModel::listCustomers() {
    // Swaps the list's stream for a new watch filtered by the current search text.
    customers_->listen(services_.customers.watchCustomers(searchText_));
}

void CustomersScreenViewModel::selectFirstWhenNone() {
    // An existing selection is never replaced, so it survives a search that no longer lists it.
    if (selected_ || customers_->rowCount() == 0) return;
    select(customers_->rowAt(0));
}

void CustomersScreenViewModel::followLedgers() {
    if (!selected_) return;
    // Both ledgers are rewired to the selected id; rows from the previous customer go when the new
    // streams take over.
    transactions_->listen(services_.customers.watchCustomerTransactions(selected_->id));
    pointsLedger_->listen(services_.loyalty.watchCustomerLedger(selected_->id));
}

void CustomersScreenViewModel::failed(const char* action, std::exception_ptr error) {
    try {
        // Rethrowing recovers the exception's type, so standard exceptions get a logged, formatted
        // notice and anything else a generic error.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const Notice failure =
            failureNotice(e, lcQuillo(), QStringLiteral("customers screen: %1 failed:").arg(action),
                          QStringLiteral("Error: "));
        emit notify(failure.text, failure.kind);
    } catch (...) {
        qCWarning(lcQuillo) << "customers screen:" << action << "failed with an unknown failure";
        emit notify(QStringLiteral("Error: unknown failure"), MessageKind::Error);
    }
}

}  // namespace quillo
