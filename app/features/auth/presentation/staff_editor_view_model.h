#pragma once

#include "features/auth/application/staff_repository.h"
#include "features/auth/domain/permission_set.h"
#include "features/auth/domain/staff_permission.h"
#include "features/auth/domain/staff_role.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

// One entry of the editor's "Staff type" list.
struct StaffRoleChoice {
    StaffRole role;
    QString label;
    bool enabled = true;
};

// One permission switch of the editor.
struct StaffPermissionSwitch {
    StaffPermission permission;
    QString label;
    QString description;
    bool on = false;
    bool enabled = true;
};

// The rules of the staff editor, for a new account or an existing one: the three field checks,
// the role with its defaults, which switches the acting member may turn on, and the save through
// the staff accounts, whose refusal stays in the editor with every entry kept.
class StaffEditorViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kNameInvalid = QStringLiteral("Enter a full name.");
    static inline const QString kUsernameInvalid =
        QStringLiteral("Use 2–40 letters, numbers, dots, underscores or hyphens.");
    static inline const QString kPinInvalid = QStringLiteral("Enter exactly 4 digits.");
    static inline const QString kShowPin = QStringLiteral("Show PIN");
    static inline const QString kHidePin = QStringLiteral("Hide PIN");
    static inline const QString kSave = QStringLiteral("Save Staff");
    static inline const QString kSaving = QStringLiteral("Saving…");
    static inline const QString kNote = QStringLiteral(
        "Grant or revoke each capability. Account and permission changes are recorded in Access "
        "history.");
    static constexpr int kPinLength = 4;

    // `edited` is none when adding.
    StaffEditorViewModel(StaffRepository& staff, StaffUser actor, std::optional<StaffUser> edited,
                         bool canAssignAdmin, QObject* parent = nullptr);

    bool isEditing() const { return edited_.has_value(); }
    QString title() const;
    QString pinLabel() const;
    static QString nameHint();
    static QString usernameHint();

    const QString& name() const { return name_; }
    const QString& username() const { return username_; }
    const QString& pin() const { return pin_; }
    void setName(QString text);
    void setUsername(QString text);
    void setPin(QString text);

    // Each field's message, once a save has checked it; none while it is valid.
    const std::optional<QString>& nameError() const { return nameError_; }
    const std::optional<QString>& usernameError() const { return usernameError_; }
    const std::optional<QString>& pinError() const { return pinError_; }
    static std::optional<QString> checkName(const QString& text);
    static std::optional<QString> checkUsername(const QString& text);
    static std::optional<QString> checkPin(const QString& text, bool editing);

    bool showPin() const { return showPin_; }
    QString showPinTooltip() const { return showPin_ ? kHidePin : kShowPin; }
    void toggleShowPin();

    StaffRole role() const { return role_; }
    QList<StaffRoleChoice> roleChoices() const;
    // Sets the role and resets the switches to its defaults.
    void chooseRole(StaffRole role);
    void resetToRoleDefaults();
    bool canChangeRole() const { return !saving_; }

    const PermissionSet& permissions() const { return permissions_; }
    QList<StaffPermissionSwitch> switches() const;
    void setPermission(StaffPermission permission, bool on);

    const std::optional<QString>& error() const { return error_; }
    bool isSaving() const { return saving_; }
    QString saveLabel() const { return saving_ ? kSaving : kSave; }

    // Checks the fields, then creates or changes the account. `saved` follows a success; a
    // refusal becomes the error line. Ignored while saving.
    QCoro::Task<> save();

signals:
    void changed();
    void saved();

private:
    StaffRepository& staff_;
    StaffUser actor_;
    PermissionSet actorPermissions_;
    std::optional<StaffUser> edited_;
    bool canAssignAdmin_;

    QString name_;
    QString username_;
    QString pin_;
    StaffRole role_ = StaffRole::cashier;
    PermissionSet permissions_;
    bool saving_ = false;
    bool showPin_ = false;
    bool checked_ = false;
    std::optional<QString> nameError_;
    std::optional<QString> usernameError_;
    std::optional<QString> pinError_;
    std::optional<QString> error_;
};

}  // namespace quillo
