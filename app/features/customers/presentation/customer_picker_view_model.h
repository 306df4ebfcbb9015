#pragma once

#include "core/database/rows.h"
#include "core/models/live_list_model.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class CustomerRepository;

// The rules of the customer picker: the searched live list of active customers, the walk-in
// choice, and registering a customer on the spot. The four create fields keep their text when
// the mode changes.
class CustomerPickerViewModel : public QObject {
    Q_OBJECT
public:
    enum class Mode { search, create };

    CustomerPickerViewModel(CustomerRepository& customers, std::optional<Customer> current,
                            QObject* parent = nullptr);

    LiveListModel<Customer>* customers() const { return list_; }
    const std::optional<Customer>& current() const { return current_; }
    bool isCurrent(const Customer& customer) const;
    bool walkInIsCurrent() const { return !current_; }

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    // What the list says when it has loaded and matches nobody.
    QString emptyText() const;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QString title() const;
    // "Add This Customer": the search text becomes the full name of a new customer.
    void addSearchedCustomer();

    QString fullName() const { return fullName_; }
    QString phone() const { return phone_; }
    QString email() const { return email_; }
    QString creditLimit() const { return creditLimit_; }
    void setFullName(const QString& text) { fullName_ = text; }
    void setPhone(const QString& text) { phone_ = text; }
    void setEmail(const QString& text) { email_ = text; }
    void setCreditLimit(const QString& text) { creditLimit_ = text; }

    bool isSaving() const { return saving_; }
    // Registers the typed customer, or shows why not; none unless it was stored.
    QCoro::Task<std::optional<Customer>> save();

signals:
    // The mode, the search text, the list's state or the saving flag changed.
    void changed();
    // A red message for the window's messenger.
    void failed(const QString& text);

private:
    CustomerRepository& repository_;
    std::optional<Customer> current_;
    LiveListModel<Customer>* list_;
    QString searchText_;
    Mode mode_ = Mode::search;
    bool saving_ = false;
    QString fullName_;
    QString phone_;
    QString email_;
    QString creditLimit_ = QStringLiteral("0");
};

}  // namespace quillo
