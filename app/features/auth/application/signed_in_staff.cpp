#include "features/auth/application/signed_in_staff.h"

#include "core/domain/errors.h"

namespace quillo {

std::optional<QString> SignedInStaff::id() const {
    if (!member_) return std::nullopt;
    return member_->id;
}

QCoro::Task<> SignedInStaff::approve(StaffPermission permission) const {
    if (!approval_) throw StateError(QStringLiteral("Approval unavailable."));
    // A copy in this frame: the screen may install another approval while this one waits.
    const Approval approval = approval_;
    auto approving = approval(permission);
    co_await approving;
}

}  // namespace quillo
