/*
 * Keeps the staff screen's state from a live stream of staff rows. Each emission runs rebuild,
 * which stores the rows, finds the signed-in member among them as the actor, rebuilds one card per
 * row and emits changed. A stream error sets failed_, clears rows, actor and cards, and emits
 * changed. After that, rebuild ignores any later rows, so the failure stays until a new view model
 * is made. showing and managementOpen are derived from loaded_, failed_ and the actor's
 * permissions. canAssignAdmin and toggleActive forward to the repository and return their results
 * as tasks.
 */
#include "features/auth/presentation/staff_permissions_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "features/auth/domain/permission_rules.h"
#include "features/auth/domain/staff_role.h"

#include <qcoro/qcorofuture.h>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcStaffScreen, "quillo.auth.staff_screen")

const QString kSeparator = QStringLiteral(" · ");

// The role's label, or the stored text itself when it names no role.
QString roleText(const QString& role) {
    // A stored role text that does not parse is shown as it stands.
    const std::optional<StaffRole> parsed = StaffRole::parse(role);
    return parsed ? parsed->label() : role;
}

}  // namespace

StaffPermissionsViewModel::StaffPermissionsViewModel(StaffRepository& staff,
                                                     std::optional<QString> signedInId,
                                                     QObject* parent)
    : QObject(parent), staff_(staff), signedInId_(std::move(signedInId)) {
    staffList_ = staff_.watchStaff().listen(
        this, [this](const std::vector<StaffUser>& rows) { rebuild(rows); },
        [this](std::exception_ptr error) {
            // Rethrown only to read a message for the log. Any kind of error ends the same way
            // below.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                qCWarning(lcStaffScreen) << "staff list failed:" << e.what();
            } catch (...) {
                qCWarning(lcStaffScreen) << "staff list failed";
            }
            // Without the list nobody can be shown to hold `staff`: management closes.
            failed_ = true;
            rows_.clear();
            actor_.reset();
            cards_.clear();
            emit changed();
        });
}

// Failure is checked before loading, so an error that arrives before the first rows still shows
// Failed. Loaded rows without an actor holding the staff permission show NotAvailable.
StaffPermissionsViewModel::Showing StaffPermissionsViewModel::showing() const {
    if (failed_) return Showing::Failed;
    if (!loaded_) return Showing::Loading;
    return managementOpen() ? Showing::List : Showing::NotAvailable;
}

bool StaffPermissionsViewModel::managementOpen() const {
    return !failed_ && actor_ && effectivePermissions(*actor_).contains(StaffPermission::staff);
}

QString StaffPermissionsViewModel::headerText() const {
    // For three rows with two active, this gives "2 active · 1 disabled".
    const auto active = std::count_if(rows_.begin(), rows_.end(),
                                      [](const StaffUser& row) { return row.isActive; });
    const auto disabled = qsizetype(rows_.size()) - qsizetype(active);
    return QString::number(active) + QStringLiteral(" active · ") + QString::number(disabled) +
           QStringLiteral(" disabled");
}

// Returns a copy, so callers can keep the row across awaits even if rebuild replaces rows_ in the
// meantime.
std::optional<StaffUser> StaffPermissionsViewModel::row(const QString& id) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&id](const StaffUser& row) { return row.id == id; });
    if (found == rows_.end()) return std::nullopt;
    return *found;
}

QHash<QString, QString> StaffPermissionsViewModel::namesById() const {
    QHash<QString, QString> names;
    // If two rows share an id, the later one's name stays, because insert replaces the earlier
    // entry.
    for (const StaffUser& row : rows_) names.insert(row.id, row.fullName);
    return names;
}

// Only disabling is marked destructive; reactivating is not.
StaffToggleConfirmation StaffPermissionsViewModel::toggleConfirmation(const StaffUser& row) {
    if (row.isActive)
        return {QStringLiteral("Disable staff account?"),
                row.fullName +
                    QStringLiteral(" will lose access immediately. Sales and shift history will "
                                   "be kept."),
                QStringLiteral("Disable account"), true};
    return {QStringLiteral("Reactivate staff?"),
            row.fullName + QStringLiteral(" will be able to sign in again."),
            QStringLiteral("Reactivate"), false};
}

QCoro::Task<bool> StaffPermissionsViewModel::canAssignAdmin() {
    // Without an actor, the answer is false and the repository is not asked.
    if (!actor_) co_return false;
    QFuture<bool> asking = staff_.canAssignAdmin(*actor_);
    const bool answer = co_await asking;
    co_return answer;
}

// The row is taken by value, and the new state is the opposite of its isActive flag. A missing
// signed-in id is passed as an empty string. Only std::exception is turned into failure text; any
// other exception passes on to the caller.
QCoro::Task<std::optional<QString>> StaffPermissionsViewModel::toggleActive(StaffUser row) {
    std::optional<QString> failure;
    try {
        QFuture<void> writing =
            staff_.setActive(!row.isActive, signedInId_.value_or(QString()), row.id);
        co_await writing;
    } catch (const std::exception& e) {
        qCWarning(lcStaffScreen) << "changing whether an account is active failed:" << e.what();
        failure = staffTextOf(e);
    }
    co_return failure;
}

void StaffPermissionsViewModel::rebuild(std::vector<StaffUser> rows) {
    // After a stream failure, later rows are dropped, so the Failed state cannot be overwritten.
    if (failed_) return;
    loaded_ = true;
    rows_ = std::move(rows);
    // The actor is looked up again on every emission. A signed-in id that is missing from the
    // list, or no id at all, leaves no actor, which closes management.
    actor_ = signedInId_ ? row(*signedInId_) : std::nullopt;
    cards_.clear();
    cards_.reserve(rows_.size());
    for (const StaffUser& r : rows_) {
        const bool own = actor_ && actor_->id == r.id;
        StaffCard card;
        card.id = r.id;
        card.title = own ? r.fullName + QStringLiteral(" (You)") : r.fullName;
        // For example, "@user · <role label>" and then "5 permissions", or "Disabled · sign-in
        // blocked" for an inactive account.
        card.detail = QStringLiteral("@") + r.username + kSeparator + roleText(r.role) +
                      QStringLiteral("\n") +
                      (r.isActive ? QString::number(effectivePermissions(r).size()) +
                                        QStringLiteral(" permissions")
                                  : QStringLiteral("Disabled · sign-in blocked"));
        card.active = r.isActive;
        card.actionsName = QStringLiteral("Actions for ") + r.fullName;
        // The member's own card gets no toggle label, so the screen offers no menu entry to
        // disable one's own account.
        if (!own) card.toggleLabel = r.isActive ? kDisable : kReactivate;
        cards_.push_back(std::move(card));
    }
    emit changed();
}

}  // namespace quillo
