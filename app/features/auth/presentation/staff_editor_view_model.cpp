/*
 * Holds the staff editor's form state and rules, and writes the result through StaffRepository.
 * The setters, the role choice and the permission switches each update a member and emit changed,
 * and the dialog answers by reading every getter again. save runs the three checks and sets
 * checked_, so later edits re-check their own field live. It then awaits updateStaff or
 * createStaff: success emits saved, while a thrown error becomes error_ and clears saving_.
 */
#include "features/auth/presentation/staff_editor_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "features/auth/domain/default_staff_pins.h"
#include "features/auth/domain/permission_rules.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcStaffEditor, "quillo.auth.staff_editor")

// The person the two hints name.
const QString kExampleFirst = QStringLiteral("Amina");
const QString kExampleLast = QStringLiteral("Bello");

bool isUsernameCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'_' || c == u'-';
}

}  // namespace

// actorPermissions_ is built from actor_ after actor_ is moved in, which works because actor_ is
// declared first and members are initialised in declaration order.
StaffEditorViewModel::StaffEditorViewModel(StaffRepository& staff, StaffUser actor,
                                           std::optional<StaffUser> edited, bool canAssignAdmin,
                                           QObject* parent)
    : QObject(parent),
      staff_(staff),
      actor_(std::move(actor)),
      actorPermissions_(effectivePermissions(actor_)),
      edited_(std::move(edited)),
      canAssignAdmin_(canAssignAdmin) {
    if (edited_) {
        name_ = edited_->fullName;
        username_ = edited_->username;
        // A role string that parse does not recognise shows as cashier in the form.
        role_ = StaffRole::parse(edited_->role).value_or(StaffRole::cashier);
        // What the account holds, or would regain if it were reactivated.
        permissions_ =
            effectivePermissions(edited_->role, edited_->permissionOverrides, /*isActive=*/true);
    } else {
        // A new account starts with role_'s initial value, cashier, and that role's defaults
        // switched on.
        permissions_ = role_.defaults();
    }
}

QString StaffEditorViewModel::title() const {
    return isEditing() ? QStringLiteral("Edit Staff") : QStringLiteral("Add Staff");
}

QString StaffEditorViewModel::pinLabel() const {
    return isEditing() ? QStringLiteral("New PIN (leave blank to keep current PIN)")
                       : QStringLiteral("4-digit sign-in PIN");
}

QString StaffEditorViewModel::nameHint() {
    return QStringLiteral("e.g. ") + kExampleFirst + QStringLiteral(" ") + kExampleLast;
}

QString StaffEditorViewModel::usernameHint() {
    return QStringLiteral("e.g. ") + kExampleFirst.toLower() + QStringLiteral(".") +
           kExampleLast.toLower();
}

std::optional<QString> StaffEditorViewModel::checkName(const QString& text) {
    // The trimmed length must be at least two, so " J " fails and "Jo" passes.
    if (text.trimmed().size() >= 2) return std::nullopt;
    return kNameInvalid;
}

std::optional<QString> StaffEditorViewModel::checkUsername(const QString& text) {
    const QString trimmed = text.trimmed();
    // For example, "jo.park" passes, "jo park" fails on the space, and a 41-character name fails
    // on length.
    const bool valid = trimmed.size() >= 2 && trimmed.size() <= 40 &&
                       std::all_of(trimmed.begin(), trimmed.end(), isUsernameCharacter);
    if (valid) return std::nullopt;
    return kUsernameInvalid;
}

std::optional<QString> StaffEditorViewModel::checkPin(const QString& text, bool editing) {
    // When editing, an empty PIN passes and keeps the current PIN; a PIN of spaces is not empty,
    // so it is checked.
    if (editing && text.isEmpty()) return std::nullopt;
    // Untrimmed: a PIN typed with a space is not four digits.
    if (DefaultStaffPins::isWellFormed(text)) return std::nullopt;
    return kPinInvalid;
}

void StaffEditorViewModel::setName(QString text) {
    name_ = std::move(text);
    // Before the first save no message is computed, so a half-typed field shows nothing; after it,
    // each edit updates its own field's message.
    if (checked_) nameError_ = checkName(name_);
    emit changed();
}

void StaffEditorViewModel::setUsername(QString text) {
    username_ = std::move(text);
    if (checked_) usernameError_ = checkUsername(username_);
    emit changed();
}

void StaffEditorViewModel::setPin(QString text) {
    pin_ = std::move(text);
    if (checked_) pinError_ = checkPin(pin_, isEditing());
    emit changed();
}

void StaffEditorViewModel::toggleShowPin() {
    showPin_ = !showPin_;
    emit changed();
}

QList<StaffRoleChoice> StaffEditorViewModel::roleChoices() const {
    QList<StaffRoleChoice> choices;
    for (StaffRole role : StaffRole::values()) {
        if (role == StaffRole::admin) {
            // Admin is listed when the actor may assign it or the edited account already has it,
            // but it is enabled only in the first case.
            const bool listed = canAssignAdmin_ || (edited_ && edited_->role == role.name());
            if (!listed) continue;
            choices.append({role, role.label(), canAssignAdmin_});
            continue;
        }
        choices.append({role, role.label(), true});
    }
    return choices;
}

void StaffEditorViewModel::chooseRole(StaffRole role) {
    if (saving_) return;
    // The combo's disabled item already blocks this choice, and this check refuses it here as
    // well.
    if (role == StaffRole::admin && !canAssignAdmin_) return;
    role_ = role;
    // Choosing a role discards any switch changes made so far.
    permissions_ = role_.defaults();
    emit changed();
}

void StaffEditorViewModel::resetToRoleDefaults() {
    if (saving_) return;
    permissions_ = role_.defaults();
    emit changed();
}

QList<StaffPermissionSwitch> StaffEditorViewModel::switches() const {
    QList<StaffPermissionSwitch> shown;
    for (StaffPermission permission : StaffPermission::values()) {
        // The list follows StaffPermission::values(), and the dialog matches switches to it by
        // position.
        const bool on = permissions_.contains(permission);
        // Anything may be switched off; only what the acting member holds may be switched on.
        const bool enabled = !saving_ && (on || actorPermissions_.contains(permission));
        shown.append({permission, permission.label(), permission.description(), on, enabled});
    }
    return shown;
}

void StaffEditorViewModel::setPermission(StaffPermission permission, bool on) {
    if (saving_) return;
    if (on) {
        // Switching on needs the actor to hold the permission unless the account already has it;
        // switching off goes through whenever no save is running.
        if (!actorPermissions_.contains(permission) && !permissions_.contains(permission)) return;
        permissions_.insert(permission);
    } else {
        permissions_.remove(permission);
    }
    emit changed();
}

QCoro::Task<> StaffEditorViewModel::save() {
    if (saving_) co_return;
    // checked_ is never cleared, so the field setters keep their messages current from here on.
    checked_ = true;
    nameError_ = checkName(name_);
    usernameError_ = checkUsername(username_);
    pinError_ = checkPin(pin_, isEditing());
    if (nameError_ || usernameError_ || pinError_) {
        emit changed();
        co_return;
    }
    saving_ = true;
    error_.reset();
    emit changed();

    // The QPointer shows whether this object was deleted during a co_await, for example along with
    // its dialog. Each path after the wait checks it before touching members.
    QPointer<StaffEditorViewModel> self(this);
    try {
        if (edited_) {
            // When editing, an empty PIN is sent as none, matching the "leave blank to keep"
            // caption.
            QFuture<void> writing = staff_.updateStaff(
                {.actorId = actor_.id,
                 .staffId = edited_->id,
                 .fullName = name_,
                 .username = username_,
                 .roleName = role_.name(),
                 .pin = pin_.isEmpty() ? std::nullopt : std::optional<QString>(pin_),
                 .permissions = permissions_});
            co_await writing;
        } else {
            QFuture<StaffUser> writing = staff_.createStaff({.actorId = actor_.id,
                                                             .fullName = name_,
                                                             .username = username_,
                                                             .roleName = role_.name(),
                                                             .pin = pin_,
                                                             .permissions = permissions_});
            co_await writing;
        }
        if (!self) co_return;
        // Saving stays set while the editor closes.
        emit saved();
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        // Only std::exception types are caught. staffTextOf turns the exception into the error
        // notice's text, and the fields keep their entries.
        qCWarning(lcStaffEditor) << "saving a staff account failed:" << e.what();
        error_ = staffTextOf(e);
    }
    if (!self) co_return;
    // Clearing saving_ after a failure re-enables the form for another try; after a success the
    // function returned earlier, so saving_ stays set.
    saving_ = false;
    emit changed();
}

}  // namespace quillo
