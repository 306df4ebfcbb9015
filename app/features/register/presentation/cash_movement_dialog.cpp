/*
 * Builds the pay-in or pay-out card over a CashMovementViewModel, which the card takes as its
 * child. Pressing Enter in either field, or clicking the submit button, hands the raw texts to the
 * view model. Each changed signal redraws the errors and the button through render. The card keeps
 * no rules of its own: all that it shows comes from the view model's state.
 */
#include "features/register/presentation/cash_movement_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/money_field.h"
#include "core/widgets/notice_box.h"
#include "features/register/presentation/shift_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace parts = shift_dialog_parts;

CashMovementDialog::CashMovementDialog(CashMovementViewModel* viewModel,
                                       std::function<void()> cancel, QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    // With the dialog as parent, the view model is deleted together with the dialog.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("cashMovementDialog"));
    setAccessibleName(viewModel_->heading());
    setProperty("card", true);
    setFixedWidth(420);
    // A pay-in gets the down arrow and the success tone; a pay-out gets the up arrow and the error
    // tone.
    const bool payIn = viewModel_->isPayIn();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    parts::addHeading(column, this, payIn ? &LineIcons::arrowDown : &LineIcons::arrowUp,
                      payIn ? MessageKind::Success : MessageKind::Error, viewModel_->heading(), {},
                      QStringLiteral("cashMovementTitle"));

    amount_ = new MoneyField(this);
    amount_->edit()->setObjectName(QStringLiteral("cashMovementAmount"));
    column->addWidget(parts::fieldLabel(this, QStringLiteral("Amount (\u20A6)"), amount_->edit()));
    column->addWidget(amount_);

    reason_ = new QLineEdit(this);
    reason_->setObjectName(QStringLiteral("cashMovementReason"));
    reason_->setPlaceholderText(viewModel_->reasonHint());
    column->addWidget(parts::fieldLabel(this, QStringLiteral("Reason"), reason_));
    reasonError_ = new FieldError(reason_, this);
    reasonError_->setObjectName(QStringLiteral("cashMovementReasonError"));
    // The error line sits close under its field, as under the amount.
    auto* reasonBox = new QVBoxLayout;
    reasonBox->setSpacing(4);
    reasonBox->addWidget(reason_);
    reasonBox->addWidget(reasonError_);
    column->addLayout(reasonBox);
    // Enter submits exactly as the button does. A second Enter during recording does nothing,
    // because the view model ignores submits while busy.
    connect(amount_, &MoneyField::returnPressed, this, &CashMovementDialog::submit);
    connect(reason_, &QLineEdit::returnPressed, this, &CashMovementDialog::submit);

    error_ = parts::errorLabel(this, QStringLiteral("cashMovementError"));
    column->addWidget(error_);

    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("cashMovementCancel"),
                                 QStringLiteral("text"), this);
    // The cancel callback is copied into the lambda; the dialog does not close itself.
    connect(cancel_, &QPushButton::clicked, this, [cancel] { cancel(); });
    // The button starts with no text; render sets it from buttonLabel.
    submit_ = form_parts::button({}, QStringLiteral("cashMovementSubmit"), QStringLiteral("filled"),
                                 this);
    connect(submit_, &QPushButton::clicked, this, &CashMovementDialog::submit);
    column->addLayout(form_parts::actionRow(cancel_, submit_));

    connect(viewModel_, &CashMovementViewModel::changed, this, &CashMovementDialog::render);
    // One render up front gives the button its label before any change is emitted.
    render();
}

void CashMovementDialog::submit() {
    viewModel_->submit(amount_->text(), reason_->text());
    // An error an edit hid shows again on every try.
    FieldError::recheck(this);
}

// errorField sends the single error to one place: under the amount, under the reason, or on the
// form line. The other two places get empty text.
void CashMovementDialog::render() {
    using Field = CashMovementViewModel::Field;
    const std::optional<QString>& error = viewModel_->error();
    const Field field = viewModel_->errorField();
    amount_->setError(parts::errorIf(error, field == Field::Amount).value_or(QString()));
    reasonError_->setError(parts::errorIf(error, field == Field::Reason).value_or(QString()));
    parts::showState(error_, parts::errorIf(error, field == Field::Form), submit_,
                     viewModel_->buttonLabel(), viewModel_->isBusy());
}

}  // namespace quillo
