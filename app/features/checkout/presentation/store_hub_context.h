#pragma once

#include "features/checkout/presentation/checkout_home_screen.h"
#include "shell/till_services.h"

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

#include <optional>

namespace quillo {

// What a hub entry may reach when it opens: the selling screen's services and session, who was
// signed in when the drawer was built, and the ways to open a page behind its permission gate.
class StoreHubContext {
public:
    explicit StoreHubContext(CheckoutHomeScreen& home);

    TillServices& services() const { return home_->services(); }
    CheckoutSession& session() const { return home_->session(); }
    // The widget that dialogs and pages open from; null once the selling screen is gone.
    QWidget* anchor() const { return home_; }
    bool isShown() const;

    // The maintenance lock, then the permission; a refusal shows in a bar and answers false.
    QCoro::Task<bool> mayAccess(StaffPermission permission) const;
    // Pushes the screen as a full page behind a permission gate for the signed-in staff member.
    void pushGated(StaffPermission permission, QWidget* screen) const;
    // A gated page for a screen that this build does not have yet.
    void pushUnavailable(StaffPermission permission, const QString& title) const;

    // Taken when the drawer was built.
    const std::optional<QString>& staffId() const { return staffId_; }
    const std::optional<QString>& staffName() const { return staffName_; }
    const std::optional<QString>& staffRole() const { return staffRole_; }
    const std::optional<QString>& shiftId() const { return shiftId_; }
    bool held(StaffPermission permission) const;

private:
    QPointer<CheckoutHomeScreen> home_;
    std::optional<QString> staffId_;
    std::optional<QString> staffName_;
    std::optional<QString> staffRole_;
    std::optional<QString> shiftId_;
    std::array<bool, StaffPermission::kCount> held_{};
};

}  // namespace quillo
