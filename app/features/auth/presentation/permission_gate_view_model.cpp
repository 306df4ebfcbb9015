/*
 * Follows the staff list for as long as the view model lives and turns each list into Child or
 * Restricted. It starts from Loading until the first list or error arrives. Access means the
 * permission appears in the row's effective permissions. show() emits changed only when the state
 * actually changes.
 */
#include "features/auth/presentation/permission_gate_view_model.h"

#include "features/auth/domain/permission_rules.h"

#include <QLoggingCategory>

#include <algorithm>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcPermissionGate, "quillo.auth.gate")

}  // namespace

QString PermissionGateViewModel::restrictedText(StaffPermission permission) {
    return QStringLiteral("You do not have access to ") + permission.label() +
           QStringLiteral(".\nAsk an administrator to update your staff permissions.");
}

QString PermissionGateViewModel::neededText(StaffPermission permission) {
    return QStringLiteral("Permission needed: ") + permission.label();
}

PermissionGateViewModel::PermissionGateViewModel(StaffRepository& staff,
                                                 std::optional<QString> staffId,
                                                 StaffPermission permission, QObject* parent)
    : QObject(parent), staffId_(std::move(staffId)), permission_(permission) {
    staffList_ = staff.watchStaff().listen(
        this,
        [this](const std::vector<StaffUser>& rows) {
            if (failed_) return;
            // With no staffId, no row matches, so a gate without a staff member stays restricted.
            // A row missing from the list is restricted too.
            const auto row = std::find_if(rows.begin(), rows.end(), [this](const StaffUser& r) {
                return staffId_ && r.id == *staffId_;
            });
            const bool granted =
                row != rows.end() && effectivePermissions(*row).contains(permission_);
            show(granted ? Showing::Child : Showing::Restricted);
        },
        [this](std::exception_ptr error) {
            try {
                // The error is rethrown only to read its message for the log. Exceptions of
                // unknown type are logged without a message.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                qCWarning(lcPermissionGate) << "staff list failed:" << e.what();
            } catch (...) {
                qCWarning(lcPermissionGate) << "staff list failed";
            }
            failed_ = true;
            // Without the list nobody can be shown to hold the permission.
            show(Showing::Restricted);
        });
}

void PermissionGateViewModel::show(Showing showing) {
    // A new list that gives the same outcome emits nothing, so the gate does not re-render on
    // every edit to the staff list.
    if (showing_ == showing) return;
    showing_ = showing;
    emit changed();
}

}  // namespace quillo
