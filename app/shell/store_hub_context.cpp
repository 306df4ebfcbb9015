/*
 * Takes a snapshot when the hub drawer is built: who is signed in, the active shift and which
 * permissions they hold. It also gives hub entries ways to check access and to push gated pages
 * over the anchor screen. The anchor is held through a QPointer, so each call first checks that
 * the screen still exists.
 */
#include "shell/store_hub_context.h"

#include "core/widgets/page_navigator.h"
#include "features/auth/presentation/permission_gate.h"
#include "features/checkout/presentation/models/checkout_session.h"

namespace quillo {

StoreHubContext::StoreHubContext(QWidget& anchor, TillServices& services, CheckoutSession& session)
    : anchor_(&anchor), services_(&services), session_(&session) {
    const CheckoutSession& s = session;
    if (const std::optional<StaffUser>& staff = s.currentStaff()) {
        staffId_ = staff->id;
        staffName_ = staff->fullName;
        staffRole_ = staff->role;
    }
    if (const std::optional<RegisterShift>& shift = s.activeShift()) shiftId_ = shift->id;
    // Records every permission now; held() answers from this array, so later changes to the
    // session do not alter it.
    for (StaffPermission p : StaffPermission::values()) held_[p] = s.hasPermission(p);
}

bool StoreHubContext::isShown() const {
    if (!anchor_) return false;
    const PageNavigator* navigator = PageNavigator::of(anchor_);
    // With no navigator the anchor counts as shown; otherwise the navigator decides whether it is
    // the page on show.
    return !navigator || navigator->isShown(anchor_);
}

bool StoreHubContext::held(StaffPermission permission) const {
    return held_[permission];
}

QCoro::Task<bool> StoreHubContext::mayAccess(StaffPermission permission) const {
    if (!anchor_) co_return false;
    auto checking = session_->mayAccess(permission);
    const bool allowed = co_await checking;
    // Visibility is checked after the await, because the screen may have been left while the
    // access check ran.
    co_return allowed&& isShown();
}

void StoreHubContext::pushGated(StaffPermission permission, QWidget* screen) const {
    PageNavigator* navigator = anchor_ ? PageNavigator::of(anchor_) : nullptr;
    if (!navigator) {
        // With nothing to push onto, the screen is deleted here, so the caller hands over
        // ownership in both cases.
        delete screen;
        return;
    }
    // The gate checks the permission for the staff id captured at construction, not for whoever is
    // signed in now.
    navigator->push(
        new PermissionGate(services().repositories.staff, staffId_, permission, screen));
}

}  // namespace quillo
