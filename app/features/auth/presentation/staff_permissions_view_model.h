#pragma once

#include "core/domain/stream.h"
#include "features/auth/application/staff_repository.h"

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// One account as the staff screen shows it.
struct StaffCard {
    QString id;
    // The full name, with " (You)" on the signed-in member's own card.
    QString title;
    // "@username · Role" on the first line, then the permission count or the disabled note.
    QString detail;
    bool active = true;
    // "Actions for <full name>": the tooltip of the card's menu button.
    QString actionsName;
    // "Disable account" or "Reactivate account"; none on the member's own card.
    std::optional<QString> toggleLabel;

    bool operator==(const StaffCard&) const = default;
};

// The texts of the confirmation before an account is disabled or reactivated.
struct StaffToggleConfirmation {
    QString title;
    QString text;
    QString confirmLabel;
    bool destructive = false;
};

// The rules of the staff screen, rebuilt from the live staff list on every emission: who is
// acting, whether staff management is open to them, and what each account's card reads. Every
// rule is checked again by the staff accounts; this only offers what is likely to pass.
class StaffPermissionsViewModel : public QObject {
    Q_OBJECT
public:
    enum class Showing { Loading, Failed, NotAvailable, List };

    static inline const QString kTitle = QStringLiteral("Staff & Permissions");
    static inline const QString kLoadFailed = QStringLiteral("Could not load staff accounts.");
    static inline const QString kNotAvailable =
        QStringLiteral("Staff-management access is not available for this account.");
    static inline const QString kNote = QStringLiteral(
        "Assign a role, then grant or revoke individual permissions. Changes take effect on the "
        "next protected action.");
    static inline const QString kAccessHistory = QStringLiteral("Access history");
    static inline const QString kAddStaff = QStringLiteral("Add Staff");
    static inline const QString kEdit = QStringLiteral("Edit role, permissions & PIN");
    static inline const QString kDisable = QStringLiteral("Disable account");
    static inline const QString kReactivate = QStringLiteral("Reactivate account");

    StaffPermissionsViewModel(StaffRepository& staff, std::optional<QString> signedInId,
                              QObject* parent = nullptr);

    StaffRepository& repository() const { return staff_; }
    Showing showing() const;
    // No stream failure, and the signed-in member exists and holds `staff`.
    bool managementOpen() const;
    const std::optional<StaffUser>& actor() const { return actor_; }
    const std::vector<StaffUser>& rows() const { return rows_; }
    // One card per row, in the list's order (by full name).
    const std::vector<StaffCard>& cards() const { return cards_; }
    // "<n> active · <m> disabled".
    QString headerText() const;
    std::optional<StaffUser> row(const QString& id) const;
    // The full names of the rows listed now, by id, for the access history.
    QHash<QString, QString> namesById() const;

    static StaffToggleConfirmation toggleConfirmation(const StaffUser& row);
    // Whether the acting member may give the admin role; asked before the editor opens.
    QCoro::Task<bool> canAssignAdmin();
    // Flips the row's active flag on behalf of the signed-in member. The refusal's text as its
    // kind prints it, or none on success (the card then changes through the list).
    QCoro::Task<std::optional<QString>> toggleActive(StaffUser row);

signals:
    void changed();

private:
    void rebuild(std::vector<StaffUser> rows);

    StaffRepository& staff_;
    std::optional<QString> signedInId_;
    bool loaded_ = false;
    bool failed_ = false;
    std::vector<StaffUser> rows_;
    std::optional<StaffUser> actor_;
    std::vector<StaffCard> cards_;
    Subscription staffList_;
};

}  // namespace quillo
