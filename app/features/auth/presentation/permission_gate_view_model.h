#pragma once

#include "core/domain/stream.h"
#include "features/auth/application/staff_repository.h"
#include "features/auth/domain/staff_permission.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

// Whether a screen may show for a staff member, following the staff list live: revoking the
// permission or disabling the account closes the screen at once, granting it back reopens it.
class PermissionGateViewModel : public QObject {
    Q_OBJECT
public:
    enum class Showing { Loading, Child, Restricted };

    static inline const QString kRestrictedTitle = QStringLiteral("Access restricted");
    // "You do not have access to <label>.\nAsk an administrator to update your staff permissions."
    static QString restrictedText(StaffPermission permission);
    // What the page names as missing: "Permission needed: <label>".
    static QString neededText(StaffPermission permission);

    PermissionGateViewModel(StaffRepository& staff, std::optional<QString> staffId,
                            StaffPermission permission, QObject* parent = nullptr);

    Showing showing() const { return showing_; }
    StaffPermission permission() const { return permission_; }

signals:
    void changed();

private:
    void show(Showing showing);

    std::optional<QString> staffId_;
    StaffPermission permission_;
    Showing showing_ = Showing::Loading;
    // A failed list keeps the screen closed even if rows arrive later.
    bool failed_ = false;
    Subscription staffList_;
};

}  // namespace quillo
