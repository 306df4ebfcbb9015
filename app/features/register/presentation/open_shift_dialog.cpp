/*
 * Builds the opening-float card and keeps it in step with an OpenShiftViewModel that it takes
 * ownership of. The constructor lays out the heading, the float field, the quick-float chips, the
 * error box and the submit button, then re-renders on every changed signal. The chips and typing
 * only edit the field. Enter and the button hand the field's text to the view model, which checks
 * it and opens the shift. render then places any error either under the field or in the form's
 * box, depending on errorField.
 */
#include "features/register/presentation/open_shift_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/field_error.h"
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

OpenShiftDialog::OpenShiftDialog(OpenShiftViewModel* viewModel, QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    // Reparenting makes the dialog own the view model, so both are deleted together.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("openShiftDialog"));
    setAccessibleName(QStringLiteral("Open Register Shift"));
    setProperty("card", true);
    setFixedWidth(440);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    const form_parts::DialogHeading heading =
        parts::addHeading(column, this, &LineIcons::cashRegister, MessageKind::Accent,
                          QStringLiteral("Open Register Shift"),
                          QStringLiteral("Cashier: ") + viewModel_->staff().fullName,
                          QStringLiteral("openShiftTitle"));
    heading.subtitle->setObjectName(QStringLiteral("openShiftCashier"));
    // Selling waits for an open shift: there is no way out of this dialog but opening one.
    heading.close->hide();
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    amount_ = new MoneyField(this);
    amount_->edit()->setObjectName(QStringLiteral("openingFloatField"));
    amount_->setPlaceholderText(QStringLiteral("0.00"));
    // The default float is prefilled and then selected, so the first keystroke replaces it rather
    // than appending to it.
    amount_->setText(viewModel_->initialText());
    amount_->edit()->selectAll();
    column->addWidget(
        parts::fieldLabel(this, QStringLiteral("Opening Cash Float (\u20A6)"), amount_->edit()));
    auto* help = new QLabel(
        QStringLiteral("Enter the physical cash placed in the cash drawer at shift start."), this);
    help->setProperty("role", QStringLiteral("hint"));
    help->setWordWrap(true);
    column->addWidget(help);
    column->addWidget(amount_);
    // Enter in the field submits just like the button.
    connect(amount_, &MoneyField::returnPressed, this, &OpenShiftDialog::submit);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Each chip amount is in kobo. For example, 500,000 gives the chip label from chipLabel, the
    // object name floatChip_5000 and the field text "5000" when tapped.
    for (qint64 kobo : OpenShiftViewModel::chipFloatsKobo()) {
        auto* chip = new QPushButton(OpenShiftViewModel::chipLabel(kobo), this);
        chip->setObjectName(QStringLiteral("floatChip_") + OpenShiftViewModel::plainDigits(kobo));
        chip->setProperty("chip", true);
        // The chip takes no focus, so keyboard entry stays in the float field.
        chip->setFocusPolicy(Qt::NoFocus);
        connect(chip, &QPushButton::clicked, this, [this, kobo] {
            amount_->setText(OpenShiftViewModel::plainDigits(kobo));
            // Moving the cursor to the end without selecting, and then focusing the field, lets
            // further typing append to the chosen amount.
            amount_->edit()->end(false);
            amount_->setFocus(Qt::OtherFocusReason);
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    error_ = parts::errorLabel(this, QStringLiteral("openShiftError"));
    column->addWidget(error_);

    submit_ = new QPushButton(this);
    submit_->setObjectName(QStringLiteral("openShiftButton"));
    submit_->setProperty("variant", QStringLiteral("filled"));
    submit_->setMinimumHeight(44);
    connect(submit_, &QPushButton::clicked, this, &OpenShiftDialog::submit);
    column->addWidget(submit_);

    connect(viewModel_, &OpenShiftViewModel::changed, this, &OpenShiftDialog::render);
    // The first render sets the button's label and enabled state before any change has been
    // announced.
    render();
}

void OpenShiftDialog::submit() {
    // The returned task is not awaited; the view model reports its outcome through changed.
    viewModel_->submit(amount_->text());
    // An error the float's edit hid shows again on every try.
    FieldError::recheck(this);
}

void OpenShiftDialog::render() {
    // One error is shown in exactly one place: under the field for a bad float, otherwise in the
    // form's box.
    const bool onFloat = viewModel_->errorField() == OpenShiftViewModel::Field::Float;
    amount_->setError(parts::errorIf(viewModel_->error(), onFloat).value_or(QString()));
    parts::showState(error_, parts::errorIf(viewModel_->error(), !onFloat), submit_,
                     viewModel_->buttonLabel(), viewModel_->isBusy());
}

}  // namespace quillo
