#pragma once

#include "features/register/presentation/cash_movement_view_model.h"

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class NoticeBox;
class FieldError;
class MoneyField;

// Records a pay-in or a pay-out (petty cash) for the open shift, with its reason.
class CashMovementDialog : public QFrame {
    Q_OBJECT
public:
    CashMovementDialog(CashMovementViewModel* viewModel, std::function<void()> cancel,
                       QWidget* parent = nullptr);

    CashMovementViewModel* viewModel() const { return viewModel_; }

private:
    void submit();
    void render();

    CashMovementViewModel* viewModel_;
    MoneyField* amount_;
    QLineEdit* reason_;
    FieldError* reasonError_;
    NoticeBox* error_;
    QPushButton* cancel_;
    QPushButton* submit_;
};

}  // namespace quillo
