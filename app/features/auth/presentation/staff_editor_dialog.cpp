/*
 * Builds the staff editor form around a StaffEditorViewModel and keeps the two in step. Edits,
 * clicks and role choices go to the view model, and each changed signal runs render, which copies
 * the model's whole state back into the widgets. show creates both inside a DialogHost. It gives
 * the dialog a cancel that dismisses the host's result, and it completes that result with true
 * when the model emits saved. The view model is reparented to the dialog, so the two are destroyed
 * together.
 */
#include "features/auth/presentation/staff_editor_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/toggle_switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::label;

// Leaves room above and below the dialog at 720 pixels of height.
constexpr int kMaxHeight = 660;

// Builds a field's error line with the object name and the accessible name that the form uses for
// it.
FieldError* fieldError(QWidget* field, const QString& name, const QString& caption,
                       QWidget* parent) {
    auto* error = new FieldError(field, parent);
    error->setObjectName(name);
    error->setAccessibleName(caption + QStringLiteral(" error"));
    return error;
}

QLineEdit* lineEdit(const QString& name, const QString& caption, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    return edit;
}

// Sets a field's text only when the model holds another, so typing keeps the cursor.
void sync(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

}  // namespace

QFuture<std::optional<bool>> StaffEditorDialog::show(DialogHost* host, StaffRepository& staff,
                                                     StaffUser actor,
                                                     std::optional<StaffUser> edited,
                                                     bool canAssignAdmin) {
    // With no host nothing is shown, and the future is ready at once with no value, as after a
    // cancel.
    if (!host) return QtFuture::makeReadyFuture(std::optional<bool>());
    return host->show<bool>(
        [&](DialogResult<bool> result) -> QWidget* {
            auto* vm = new StaffEditorViewModel(staff, std::move(actor), std::move(edited),
                                                canAssignAdmin);
            // The cancel action only dismisses the result; the Cancel button is what calls it.
            auto* dialog = new StaffEditorDialog(vm, [result] { result.dismiss(); });
            // The connection's context is the dialog, so it ends when the dialog is destroyed.
            connect(vm, &StaffEditorViewModel::saved, dialog, [result] { result.complete(true); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = false});
}

StaffEditorDialog::StaffEditorDialog(StaffEditorViewModel* viewModel, std::function<void()> cancel)
    : viewModel_(viewModel) {
    // The dialog now owns the view model, which goes with it when the dialog is deleted.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("staffEditorDialog"));
    setAccessibleName(viewModel_->title());
    setProperty("card", true);
    // The width is fixed and the height capped; the permission list's scroll area, added with
    // stretch 1, absorbs any shortfall in height.
    setFixedWidth(kWidth);
    setMaximumHeight(kMaxHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    form_parts::dialogHeading(this, column, &LineIcons::person, MessageKind::Accent,
                              viewModel_->title(), {})
        .title->setObjectName(QStringLiteral("staffEditorTitle"));
    error_ = new NoticeBox(QStringLiteral("staffEditorError"), this);
    error_->textLabel()->setAccessibleName(QStringLiteral("Staff editor error"));
    column->addWidget(error_);
    column->addWidget(buildFields());
    column->addSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->addWidget(form_parts::sectionHeading(QStringLiteral("Permissions"), this));
    heading->addStretch(1);
    roleDefaults_ = new QPushButton(QStringLiteral("Role defaults"), this);
    roleDefaults_->setObjectName(QStringLiteral("staffRoleDefaults"));
    roleDefaults_->setProperty("variant", QStringLiteral("outlined"));
    // The view model ignores this while saving, and render also disables the button then.
    connect(roleDefaults_, &QPushButton::clicked, viewModel_,
            &StaffEditorViewModel::resetToRoleDefaults);
    heading->addWidget(roleDefaults_);
    column->addLayout(heading);
    QLabel* note = label(StaffEditorViewModel::kNote, QStringLiteral("hint"), this);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(buildSwitches(), 1);

    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("staffEditorCancel"),
                                 QStringLiteral("text"), this);
    // The lambda copies the cancel function the dialog was built with.
    connect(cancel_, &QPushButton::clicked, this, [cancel] { cancel(); });
    save_ = form_parts::button(StaffEditorViewModel::kSave, QStringLiteral("staffEditorSave"),
                               QStringLiteral("filled"), this);
    save_->setDefault(true);
    save_->setAccessibleName(StaffEditorViewModel::kSave);
    // The minimum width is measured with kSave, so the button cannot shrink below it when render
    // swaps in the saving label.
    save_->setMinimumWidth(save_->sizeHint().width());
    connect(save_, &QPushButton::clicked, viewModel_, [this] {
        viewModel_->save();
        // The checks ran before the save's first wait: show each field's verdict again.
        FieldError::recheck(this);
    });
    column->addLayout(form_parts::actionRow(cancel_, save_));

    // Each change repaints the whole form; the render call below fills the widgets before the
    // dialog is first shown.
    connect(viewModel_, &StaffEditorViewModel::changed, this, &StaffEditorDialog::render);
    render();
}

QWidget* StaffEditorDialog::buildFields() {
    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    // Caption, field and error line close together; the next pair of fields a little apart.
    grid->setVerticalSpacing(6);
    // Row 3 is an empty spacer at least 2 pixels tall between the name rows (0–2) and the PIN and
    // role rows (4–6).
    grid->setRowMinimumHeight(3, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    name_ = lineEdit(QStringLiteral("staffFullName"), QStringLiteral("Full name"), fields);
    name_->setPlaceholderText(StaffEditorViewModel::nameHint());
    nameError_ = fieldError(name_, QStringLiteral("staffFullNameError"),
                            QStringLiteral("Full name"), fields);
    grid->addWidget(form_parts::fieldCaption(QStringLiteral("Full name"), name_, fields), 0, 0);
    grid->addWidget(name_, 1, 0);
    grid->addWidget(nameError_, 2, 0);

    username_ = lineEdit(QStringLiteral("staffUsername"), QStringLiteral("Username"), fields);
    username_->setPlaceholderText(StaffEditorViewModel::usernameHint());
    // Input methods that honour these hints neither capitalise nor predict usernames.
    username_->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    usernameError_ = fieldError(username_, QStringLiteral("staffUsernameError"),
                                QStringLiteral("Username"), fields);
    grid->addWidget(form_parts::fieldCaption(QStringLiteral("Username"), username_, fields), 0, 1);
    grid->addWidget(username_, 1, 1);
    grid->addWidget(usernameError_, 2, 1);

    // The caption comes from the view model and differs when editing, where a blank PIN keeps the
    // current one.
    pin_ = lineEdit(QStringLiteral("staffPin"), viewModel_->pinLabel(), fields);
    // At most four characters, not filtered: anything else is refused by the check with its
    // message rather than dropped silently.
    pin_->setMaxLength(StaffEditorViewModel::kPinLength);
    // These hints ask for digits and treat the text as sensitive, with no prediction.
    pin_->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhSensitiveData |
                              Qt::ImhNoPredictiveText);
    showPin_ = new QPushButton(fields);
    showPin_->setObjectName(QStringLiteral("staffShowPin"));
    showPin_->setProperty("variant", QStringLiteral("icon"));
    showPin_->setIconSize(QSize(22, 22));
    // The eye button only flips the model's flag; render then changes the echo mode, icon and
    // tooltip.
    connect(showPin_, &QPushButton::clicked, viewModel_, &StaffEditorViewModel::toggleShowPin);
    auto* pinRow = new QHBoxLayout;
    pinRow->setSpacing(6);
    pinRow->addWidget(pin_, 1);
    pinRow->addWidget(showPin_);
    pinError_ = fieldError(pin_, QStringLiteral("staffPinError"), QStringLiteral("PIN"), fields);
    grid->addWidget(form_parts::fieldCaption(viewModel_->pinLabel(), pin_, fields), 4, 0);
    grid->addLayout(pinRow, 5, 0);
    grid->addWidget(pinError_, 6, 0);

    role_ = new QComboBox(fields);
    role_->setObjectName(QStringLiteral("staffRole"));
    role_->setAccessibleName(QStringLiteral("Staff type"));
    // A QComboBox's default model is a QStandardItemModel, which allows disabling a single item.
    // If the cast fails, the item stays enabled.
    auto* roles = qobject_cast<QStandardItemModel*>(role_->model());
    for (const StaffRoleChoice& choice : viewModel_->roleChoices()) {
        // Each item stores its role's Value as an int, so render and the activated handler can map
        // between an index and a role.
        role_->addItem(choice.label, int(StaffRole::Value(choice.role)));
        // Listed for an admin account, but only an admin may choose it.
        if (!choice.enabled && roles) roles->item(role_->count() - 1)->setEnabled(false);
    }
    grid->addWidget(form_parts::fieldCaption(QStringLiteral("Staff type"), role_, fields), 4, 1);
    grid->addWidget(role_, 5, 1);

    // textEdited fires only for user edits, so the setText calls in sync do not feed back into the
    // model.
    connect(name_, &QLineEdit::textEdited, viewModel_, &StaffEditorViewModel::setName);
    connect(username_, &QLineEdit::textEdited, viewModel_, &StaffEditorViewModel::setUsername);
    connect(pin_, &QLineEdit::textEdited, viewModel_, &StaffEditorViewModel::setPin);
    // activated fires only on a user's choice, so render's setCurrentIndex does not call back
    // here. Choosing a role resets the permission switches to that role's defaults.
    connect(role_, &QComboBox::activated, viewModel_, [this](int index) {
        viewModel_->chooseRole(StaffRole::Value(role_->itemData(index).toInt()));
    });
    return fields;
}

// Builds one toggle per permission, in two columns inside a scroll area. switches_ keeps them in
// the order switches() gives, and render matches them to the model by that index.
QWidget* StaffEditorDialog::buildSwitches() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("staffPermissionList"));
    scroll->setAccessibleName(QStringLiteral("Permissions"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    // The switches sit on the dialog's own surface.
    QPalette surface = scroll->palette();
    surface.setColor(QPalette::Window, AppTheme::lightTheme().surface);
    scroll->viewport()->setPalette(surface);
    scroll->viewport()->setAutoFillBackground(true);
    holder->setPalette(surface);
    holder->setAutoFillBackground(true);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 4, 8, 4);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    const QList<StaffPermissionSwitch> shown = viewModel_->switches();
    for (int i = 0; i < shown.size(); ++i) {
        const StaffPermissionSwitch& item = shown[i];
        auto* cell = new QWidget(holder);
        auto* texts = new QVBoxLayout(cell);
        texts->setContentsMargins(0, 4, 0, 4);
        texts->setSpacing(0);
        // "&" in a label is text, not a keyboard mnemonic.
        auto* box = new ToggleSwitch(QString(item.label).replace(u'&', QStringLiteral("&&")), cell);
        box->setObjectName(QStringLiteral("permission_") + item.permission.name());
        box->setAccessibleName(item.label);
        box->setAccessibleDescription(item.description);
        QLabel* description = label(item.description, QStringLiteral("hint"), cell);
        description->setWordWrap(true);
        texts->addWidget(box);
        texts->addWidget(description);
        // The permission is copied for the lambda, because item refers into the local list, which
        // ends with this function.
        const StaffPermission permission = item.permission;
        // clicked fires only on a user action, so render's setChecked does not call back here.
        connect(box, &QCheckBox::clicked, viewModel_,
                [this, permission](bool on) { viewModel_->setPermission(permission, on); });
        switches_.append(box);
        // Index i goes to row i / 2 and column i % 2, so the fifth switch (i = 4) lands in row 2,
        // left column.
        grid->addWidget(cell, i / 2, i % 2);
    }
    // A stretch row after the last used row keeps the switches at the top: five switches fill rows
    // 0–2 and the stretch sits on row 3.
    grid->setRowStretch(int((shown.size() + 1) / 2), 1);
    scroll->setWidget(holder);
    return scroll;
}

// Copies the view model's whole state into the widgets. Each absent message is passed as an empty
// string.
void StaffEditorDialog::render() {
    const StaffEditorViewModel& vm = *viewModel_;
    const bool saving = vm.isSaving();
    error_->setNotice(MessageKind::Error, vm.error().value_or(QString()));
    sync(name_, vm.name());
    sync(username_, vm.username());
    sync(pin_, vm.pin());
    nameError_->setError(vm.nameError().value_or(QString()));
    usernameError_->setError(vm.usernameError().value_or(QString()));
    pinError_->setError(vm.pinError().value_or(QString()));
    pin_->setEchoMode(vm.showPin() ? QLineEdit::Normal : QLineEdit::Password);
    // While the PIN shows, the button's face is the struck eye that hides it.
    const QColor ink = AppTheme::lightTheme().text;
    showPin_->setIcon(vm.showPin() ? LineIcons::eyeOff(ink) : LineIcons::eye(ink));
    showPin_->setToolTip(vm.showPinTooltip());
    showPin_->setAccessibleName(vm.showPinTooltip());

    // The index changes only when it differs, and the signal blocker keeps the change from being
    // reported.
    const int current = role_->findData(int(StaffRole::Value(vm.role())));
    if (role_->currentIndex() != current) {
        const QSignalBlocker quiet(role_);
        role_->setCurrentIndex(current);
    }
    role_->setEnabled(vm.canChangeRole());
    roleDefaults_->setEnabled(!saving);

    const QList<StaffPermissionSwitch> shown = vm.switches();
    // Both bounds are checked because switches_ was built from an earlier switches() list; the two
    // line up by index.
    for (int i = 0; i < shown.size() && i < switches_.size(); ++i) {
        const QSignalBlocker quiet(switches_[i]);
        switches_[i]->setChecked(shown[i].on);
        switches_[i]->setEnabled(shown[i].enabled);
    }
    // With Cancel disabled during a write, the editor cannot be closed through its cancel action
    // while it saves.
    cancel_->setEnabled(!saving);
    save_->setEnabled(!saving);
    save_->setText(vm.saveLabel());
}

}  // namespace quillo
