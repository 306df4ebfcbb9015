#pragma once

#include "core/database/rows.h"
#include "core/widgets/dialog_host.h"
#include "features/customers/presentation/customer_picker_view_model.h"

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QFuture>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace quillo {

class CustomerRepository;
class ListStateView;
class MoneyField;
class ProgressSpinner;

// Attaches a customer to the sale from the till: searches the active customers, offers the
// walk-in choice and registers a new customer on the spot, who is then chosen.
class CustomerPickerDialog : public QFrame {
    Q_OBJECT
public:
    // Shown through the dialog host above `context`; completes with the chosen or newly
    // registered customer, or with none for the walk-in choice or when the dialog is closed.
    static QFuture<std::optional<Customer>> show(QWidget* context, CustomerRepository& customers,
                                                 std::optional<Customer> current);

    CustomerPickerDialog(CustomerRepository& customers, std::optional<Customer> current,
                         DialogResult<Customer> result, QWidget* parent = nullptr);

    CustomerPickerViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

private:
    QWidget* buildSearch();
    QWidget* buildCreate();
    void render();
    QCoro::Task<> save();

    CustomerPickerViewModel* viewModel_;
    DialogResult<Customer> result_;
    QLabel* title_;
    QStackedWidget* modes_;
    QLineEdit* search_;
    QLabel* walkInMark_;
    QListView* list_;
    ListStateView* listState_;
    QPushButton* addThis_;
    QLineEdit* fullName_;
    QLineEdit* phone_;
    QLineEdit* email_;
    MoneyField* creditLimit_;
    QPushButton* back_;
    QPushButton* save_;
    ProgressSpinner* saving_;
};

}  // namespace quillo
