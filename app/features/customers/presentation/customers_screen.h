#pragma once

#include "core/widgets/page_frame.h"
#include "features/customers/presentation/customers_screen_view_model.h"

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace quillo {

class FigureCard;

class ChipRow;

// Customer accounts and their credit: the searched list on the left, the selected account's
// figures and ledgers on the right, and the customer and repayment dialogs. The store hub opens
// it as a full page with the customer repository, the register's shift repository and the
// checkout's loyalty service; it has no result.
class CustomersScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = CustomersScreenViewModel::Services;

    explicit CustomersScreen(Services services, QWidget* parent = nullptr);
    ~CustomersScreen() override;

    CustomersScreenViewModel* viewModel() const { return viewModel_; }

private:
    QWidget* buildList();
    QWidget* buildAccount();
    void render();

    QCoro::Task<> newCustomer();
    QCoro::Task<> editCustomer();
    QCoro::Task<> recordRepayment();

    CustomersScreenViewModel* viewModel_;
    QPushButton* newCustomer_;
    QLineEdit* search_;
    QListView* list_;
    QStackedWidget* pane_;
    QLabel* name_;
    QLabel* phone_;
    QLabel* email_;
    QWidget* phoneRow_;
    QWidget* emailRow_;
    QPushButton* edit_;
    QPushButton* repay_;
    FigureCard* debt_;
    FigureCard* limit_;
    FigureCard* available_;
    FigureCard* tier_;
    ChipRow* ledgerChips_;
    QStackedWidget* ledgers_;
    QListView* creditList_;
    QListView* pointsList_;
};

}  // namespace quillo
