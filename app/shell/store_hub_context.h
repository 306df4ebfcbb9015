#pragma once

#include "features/auth/domain/staff_permission.h"
#include "shell/models/till_services.h"

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace quillo {

class CheckoutSession;

// What a hub entry may reach when it opens: the till's services, the selling session, who was
// signed in when the drawer was built, and the ways to open a page behind its permission gate
// over the screen the hub belongs to.
class StoreHubContext {
public:
    // The anchor is the screen dialogs and pages open from; the session is its own.
    StoreHubContext(QWidget& anchor, TillServices& services, CheckoutSession& session);

    TillServices& services() const { return *services_; }
    // Only while anchor() is not null.
    CheckoutSession& session() const { return *session_; }
    // The widget that dialogs and pages open from; null once the selling screen is gone.
    QWidget* anchor() const { return anchor_; }
    bool isShown() const;

    // The maintenance lock, then the permission; a refusal shows in a bar and answers false.
    QCoro::Task<bool> mayAccess(StaffPermission permission) const;
    // Pushes the screen as a full page behind a permission gate for the signed-in staff member.
    void pushGated(StaffPermission permission, QWidget* screen) const;

    // Taken when the drawer was built.
    const std::optional<QString>& staffId() const { return staffId_; }
    const std::optional<QString>& staffName() const { return staffName_; }
    const std::optional<QString>& staffRole() const { return staffRole_; }
    const std::optional<QString>& shiftId() const { return shiftId_; }
    bool held(StaffPermission permission) const;

private:
    QPointer<QWidget> anchor_;
    TillServices* services_;
    CheckoutSession* session_;
    std::optional<QString> staffId_;
    std::optional<QString> staffName_;
    std::optional<QString> staffRole_;
    std::optional<QString> shiftId_;
    std::array<bool, StaffPermission::kCount> held_{};
};

}  // namespace quillo
