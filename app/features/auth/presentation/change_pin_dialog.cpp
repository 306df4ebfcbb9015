/*
 * Builds the forced PIN-change card and opens it through the nearest DialogHost. show() creates a
 * ChangePinViewModel together with the dialog. The view model's saved signal becomes the dialog's
 * result, and Back dismisses it with none. The dialog only forwards typing and the Save press to
 * the view model. It redraws all error text and the saving state in render() whenever the view
 * model emits changed, so the view model alone holds that state.
 */
#include "features/auth/presentation/change_pin_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcChangePinDialog, "quillo.auth.pin")

constexpr int kWidth = 420;

// Both PIN fields share this setup. Input is masked and limited to four characters. A validator
// built from the view model's typed pattern lets only ASCII digits in. Input-method hints ask
// on-screen keyboards for digits, hidden text and no prediction.
QLineEdit* pinField(QWidget* parent, const QString& name, const QString& label) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(label);
    field->setEchoMode(QLineEdit::Password);
    // The bullet, whatever the platform style would draw.
    field->setProperty("pin", true);
    field->setMaxLength(4);
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData |
                               Qt::ImhNoPredictiveText);
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(ChangePinViewModel::kTypedPattern), field));
    return field;
}

}  // namespace

// Without a DialogHost above the context, the future resolves at once with none, so the caller
// sees the same result as after Back.
QFuture<std::optional<StaffUser>> ChangePinDialog::show(QWidget* context, QString currentPin,
                                                        StaffUser staff,
                                                        StaffRepository& repository) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcChangePinDialog) << "no dialog host above the screen; PIN change not shown";
        return QtFuture::makeReadyFuture(std::optional<StaffUser>());
    }
    return host->show<StaffUser>(
        [&](DialogResult<StaffUser> result) -> QWidget* {
            // The view model and the dialog are made together inside the builder, and the
            // builder's result handle reaches both ends. Back dismisses with none, and a saved PIN
            // completes with the row read back.
            auto* vm = new ChangePinViewModel(repository, std::move(staff), std::move(currentPin));
            auto* dialog = new ChangePinDialog(vm, [result] { result.dismiss(); });
            // The dialog is the context of this connection, so the connection ends when the dialog
            // is destroyed.
            connect(vm, &ChangePinViewModel::saved, dialog,
                    [result](const StaffUser& row) { result.complete(row); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = false});
}

ChangePinDialog::ChangePinDialog(ChangePinViewModel* viewModel, std::function<void()> back)
    : viewModel_(viewModel) {
    // Reparenting the view model to the dialog ties the view model's lifetime to the dialog's.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("changePinDialog"));
    setAccessibleName(QStringLiteral("Choose a new PIN"));
    setProperty("card", true);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);

    form_parts::dialogHeading(this, column, &LineIcons::lockReset, MessageKind::Accent,
                              QStringLiteral("Choose a new PIN"), {})
        .title->setObjectName(QStringLiteral("changePinTitle"));

    // Plain text, so a full name that contains markup-like characters shows exactly as stored.
    auto* name = new QLabel(viewModel_->staff().fullName, this);
    name->setObjectName(QStringLiteral("changePinStaffName"));
    name->setAccessibleName(QStringLiteral("Staff member"));
    name->setTextFormat(Qt::PlainText);
    QFont semiBold = name->font();
    semiBold.setWeight(QFont::DemiBold);
    name->setFont(semiBold);
    column->addWidget(name);

    auto* note = new NoticeBox(QStringLiteral("changePinNote"), this);
    note->setNotice(MessageKind::Warning,
                    QStringLiteral("You signed in with a default PIN that anyone can look up. "
                                   "Choose your own PIN to continue."));
    column->addWidget(note);
    // The accounts' refusal of the chosen PIN, over the form.
    error_ = new NoticeBox(QStringLiteral("changePinError"), this);
    error_->textLabel()->setAccessibleName(QStringLiteral("PIN change error"));
    column->addWidget(error_);

    newPin_ = pinField(this, QStringLiteral("newPinField"), QStringLiteral("New 4-digit PIN"));
    column->addWidget(form_parts::fieldCaption(QStringLiteral("New 4-digit PIN"), newPin_, this));
    column->addWidget(newPin_);
    newPinError_ = new FieldError(newPin_, this);
    newPinError_->setObjectName(QStringLiteral("newPinError"));
    newPinError_->setAccessibleName(QStringLiteral("New PIN error"));
    column->addWidget(newPinError_);
    confirmation_ =
        pinField(this, QStringLiteral("confirmPinField"), QStringLiteral("Confirm new PIN"));
    column->addWidget(
        form_parts::fieldCaption(QStringLiteral("Confirm new PIN"), confirmation_, this));
    column->addWidget(confirmation_);
    confirmationError_ = new FieldError(confirmation_, this);
    confirmationError_->setObjectName(QStringLiteral("confirmPinError"));
    confirmationError_->setAccessibleName(QStringLiteral("Confirm PIN error"));
    column->addWidget(confirmationError_);

    back_ = form_parts::button(QStringLiteral("Back"), QStringLiteral("changePinBack"),
                               QStringLiteral("text"), this);
    connect(back_, &QPushButton::clicked, this, [back] { back(); });
    save_ = form_parts::button(QStringLiteral("Save PIN"), QStringLiteral("changePinSave"),
                               QStringLiteral("filled"), this);
    // Enter in either field presses it, through the dialog's default button.
    save_->setDefault(true);
    // The minimum width is fixed at the size the button has with its label. This keeps the button
    // from shrinking when render() clears the text during a save.
    save_->setMinimumWidth(save_->sizeHint().width());
    // A layout inside the button centres the spinner over it, in the place of the cleared label.
    auto* inside = new QHBoxLayout(save_);
    inside->setContentsMargins(0, 0, 0, 0);
    saving_ = new ProgressSpinner(18, 2.5, save_);
    saving_->setObjectName(QStringLiteral("changePinSaving"));
    saving_->setAccessibleName(QStringLiteral("Saving PIN"));
    // The onFill colour keeps the spinner visible against the filled button.
    saving_->setColor(AppTheme::lightTheme().onFill);
    inside->addWidget(saving_, 0, Qt::AlignCenter);
    connect(save_, &QPushButton::clicked, this, &ChangePinDialog::save);
    column->addLayout(form_parts::actionRow(back_, save_));

    // textEdited fires only for the user's own typing, not for setText. Typing clears a shown
    // error, but changing the text from code does not.
    connect(newPin_, &QLineEdit::textEdited, viewModel_, &ChangePinViewModel::edited);
    connect(confirmation_, &QLineEdit::textEdited, viewModel_, &ChangePinViewModel::edited);
    connect(viewModel_, &ChangePinViewModel::changed, this, &ChangePinDialog::render);
    // The first render sets every part from the view model's initial state, including hiding the
    // spinner, before any change arrives.
    render();
}

void ChangePinDialog::save() {
    // The raw texts are passed as they are, and trimming and checks happen in the view model. The
    // returned task is not awaited here; results come back through changed and saved.
    viewModel_->save(newPin_->text(), confirmation_->text());
    FieldError::recheck(this);
}

void ChangePinDialog::render() {
    const bool saving = viewModel_->isSaving();
    using Place = ChangePinViewModel::ErrorPlace;
    const QString error = viewModel_->error().value_or(QString());
    const Place place = viewModel_->errorPlace();
    // Each error shows in exactly one place: the notice over the form for a refusal by the
    // accounts, or the FieldError under the field it concerns. The other two places get empty
    // text.
    error_->setNotice(MessageKind::Error, place == Place::form ? error : QString());
    newPinError_->setError(place == Place::newPin ? error : QString());
    confirmationError_->setError(place == Place::confirmation ? error : QString());
    back_->setEnabled(!saving);
    save_->setEnabled(!saving);
    // While saving, the label is blanked so the spinner shows alone. The accessible name stays
    // "Save PIN" so screen readers still name the button.
    save_->setText(saving ? QString() : QStringLiteral("Save PIN"));
    save_->setAccessibleName(QStringLiteral("Save PIN"));
    saving_->setVisible(saving);
}

}  // namespace quillo
