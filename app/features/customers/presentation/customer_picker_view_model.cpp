/*
 * Holds the state behind the customer picker: a live customer list, the search or create mode, the
 * four create fields and a saving flag. The list is re-subscribed to the repository's customer
 * watch with the current search text, once at construction and again on each new search. Every
 * change a view must redraw for goes out through the one changed signal, including the list
 * model's state and row changes. save() checks the typed name, reads the credit limit, awaits the
 * repository's insert and yields the stored customer, or reports through failed.
 */
#include "features/customers/presentation/customer_picker_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/typed_amount.h"
#include "features/customers/application/customer_repository.h"
#include "features/customers/domain/customer_account_texts.h"

#include <qcoro/qcorotask.h>
#include <QPointer>

namespace quillo {

// Rows are keyed by customer id, and the single column joins the name, the debt text when
// pickerDebt gives one, and the credit text, so a customer with debt reads as three
// comma-separated parts and one without as two.
CustomerPickerViewModel::CustomerPickerViewModel(CustomerRepository& customers,
                                                 std::optional<Customer> current, QObject* parent)
    : QObject(parent),
      repository_(customers),
      current_(std::move(current)),
      list_(new LiveListModel<Customer>([](const Customer& c) { return c.id; },
                                        {{QStringLiteral("Customer"),
                                          [](const Customer& c, int role) -> QVariant {
                                              // Any other role gets an empty QVariant, so only
                                              // display and accessible text come from this lambda.
                                              if (role != Qt::DisplayRole &&
                                                  role != Qt::AccessibleTextRole)
                                                  return {};
                                              QStringList parts{c.fullName};
                                              if (auto debt = CustomerAccountTexts::pickerDebt(c))
                                                  parts << *debt;
                                              parts << CustomerAccountTexts::pickerCredit(c);
                                              return parts.join(QStringLiteral(", "));
                                          }}},
                                        this)) {
    // Row data changes are not forwarded, only state changes, insertions and removals.
    connect(list_, &KeyedListModel::stateChanged, this, &CustomerPickerViewModel::changed);
    connect(list_, &QAbstractItemModel::rowsInserted, this, &CustomerPickerViewModel::changed);
    connect(list_, &QAbstractItemModel::rowsRemoved, this, &CustomerPickerViewModel::changed);
    list_->listen(repository_.watchCustomers(searchText_));
}

bool CustomerPickerViewModel::isCurrent(const Customer& customer) const {
    return current_ && current_->id == customer.id;
}

void CustomerPickerViewModel::setSearchText(const QString& text) {
    // Returning on equal text keeps a repeated value from restarting the watch.
    if (text == searchText_) return;
    searchText_ = text;
    list_->listen(repository_.watchCustomers(searchText_));
    emit changed();
}

QString CustomerPickerViewModel::emptyText() const {
    if (searchText_.isEmpty()) return QStringLiteral("No registered customers yet.");
    return QStringLiteral("No customers match \"%1\"").arg(searchText_);
}

void CustomerPickerViewModel::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    emit changed();
}

QString CustomerPickerViewModel::title() const {
    return mode_ == Mode::search ? QStringLiteral("Select Customer")
                                 : QStringLiteral("Register New Customer");
}

void CustomerPickerViewModel::addSearchedCustomer() {
    fullName_ = searchText_;
    // setMode emits only when the mode changes, so the extra changed signal still tells views to
    // reread the full name when create mode is already shown.
    setMode(Mode::create);
    emit changed();
}

QCoro::Task<std::optional<Customer>> CustomerPickerViewModel::save() {
    std::optional<Customer> none;
    // A second save while one is in flight returns none at once rather than inserting twice.
    if (saving_) co_return none;
    const QString name = fullName_.trimmed();
    if (name.isEmpty()) {
        emit failed(QStringLiteral("Customer name is required."));
        co_return none;
    }
    // An empty or unreadable limit counts as zero kobo.
    const qint64 limitKobo = typedAmountKobo(creditLimit_).value_or(0);
    // The object may be destroyed while the insert is awaited, so the catch block checks self
    // before touching members.
    QPointer<CustomerPickerViewModel> self(this);
    saving_ = true;
    emit changed();
    try {
        // No address and the default group: a customer registered at the till is a retail one.
        auto created =
            repository_.createCustomer(name, std::optional<QString>(phone_.trimmed()),
                                       std::optional<QString>(email_.trimmed()), limitKobo);
        // On success saving_ stays set and changed is not emitted, so later calls return none.
        Customer customer = co_await created;
        std::optional<Customer> chosen(std::move(customer));
        co_return chosen;
    } catch (const std::exception& e) {
        // The log gets the raw exception text, while staff see the text from staffTextOf.
        qCWarning(lcQuillo) << "customer picker: creating a customer failed:" << e.what();
        if (self) {
            saving_ = false;
            emit changed();
            emit failed(QStringLiteral("Error creating customer: ") + staffTextOf(e));
        }
    }
    co_return none;
}

}  // namespace quillo
