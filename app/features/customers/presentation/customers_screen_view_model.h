#pragma once

#include "core/database/rows.h"
#include "core/domain/message_kind.h"
#include "core/domain/payment_method.h"
#include "core/models/live_list_model.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class CustomerRepository;
class LoyaltyService;
class RegisterShiftRepository;

// The customer dialog's fields as typed; the group is its stored code.
struct CustomerForm {
    QString fullName;
    QString phone;
    QString email;
    QString address;
    QString creditLimit;
    QString group;
};

// The repayment dialog's fields as typed.
struct RepaymentForm {
    QString amount;
    PaymentMethod method = PaymentMethod::cash;
    QString note;
};

// The rules of the customers screen: the searched live list and its selection, the selected
// account's figures and ledgers, the customer and repayment dialogs' contents, and the three
// writes with their messages. The figures come from the selected copy, which is read again
// after each write made here.
class CustomersScreenViewModel : public QObject {
    Q_OBJECT
public:
    enum class Ledger { credit, points };

    struct Services {
        CustomerRepository& customers;
        RegisterShiftRepository& shifts;
        LoyaltyService& loyalty;
    };

    static const QString kNoCustomers;
    static const QString kNoSelection;
    static const QString kNoTransactions;
    static const QString kNoPointsActivity;

    explicit CustomersScreenViewModel(Services services, QObject* parent = nullptr);

    LiveListModel<Customer>* customers() const { return customers_; }
    LiveListModel<CustomerTransaction>* transactions() const { return transactions_; }
    LiveListModel<LoyaltyPointsLedgerData>* pointsLedger() const { return pointsLedger_; }

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);

    const std::optional<Customer>& selected() const { return selected_; }
    // Takes a copy of the customer as the selection and follows its ledgers.
    void select(const Customer& customer);

    Ledger ledger() const { return ledger_; }
    void setLedger(Ledger ledger);

    // What the list says when it has loaded and holds nobody; empty otherwise.
    QString listMessage() const;
    bool canRecordRepayment() const;

    // The customer dialog: empty for a new customer, else filled from the selection.
    static CustomerForm newCustomerForm();
    std::optional<CustomerForm> editForm() const;
    static bool canSave(const CustomerForm& form);
    static QString customerDialogTitle(bool editing);

    // The repayment dialog, for the selection.
    std::optional<RepaymentForm> repaymentForm() const;
    static bool canRecord(const RepaymentForm& form);
    QString repaymentTitle() const;

    // Saves the form as a new customer, or as an edit of the customer with that id.
    QCoro::Task<> saveCustomer(CustomerForm form, std::optional<QString> editingId);
    // Records the selected customer's repayment, in the open shift's drawer when cash.
    QCoro::Task<> recordRepayment(RepaymentForm form);
    // Asks for the customer list again (after a failed read, or when the search changes).
    void listCustomers();

signals:
    // The search text, the selection or the ledger changed.
    void changed();
    void notify(const QString& text, MessageKind kind);

private:
    void selectFirstWhenNone();
    void followLedgers();
    void failed(const char* action, std::exception_ptr error);

    Services services_;
    LiveListModel<Customer>* customers_;
    LiveListModel<CustomerTransaction>* transactions_;
    LiveListModel<LoyaltyPointsLedgerData>* pointsLedger_;
    QString searchText_;
    std::optional<Customer> selected_;
    Ledger ledger_ = Ledger::credit;
};

}  // namespace quillo
