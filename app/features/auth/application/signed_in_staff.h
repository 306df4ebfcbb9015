#pragma once

#include "core/database/rows.h"
#include "features/auth/domain/staff_permission.h"

#include <qcoro/qcorotask.h>
#include <QString>

#include <functional>
#include <optional>

namespace quillo {

// Who is signed in at this till, and how a supervisor's approval is asked for on their behalf.
// The selling screen keeps it current; the access guards read it at the moment a repository
// asks, so a staff switch counts from the next write on.
class SignedInStaff {
public:
    // Completes to approve, throws the refusal staff see. Installed by the screen that can show
    // the approval dialog.
    using Approval = std::function<QCoro::Task<>(StaffPermission)>;

    const std::optional<StaffUser>& member() const { return member_; }
    std::optional<QString> id() const;
    void set(std::optional<StaffUser> member) { member_ = std::move(member); }

    void setApproval(Approval approval) { approval_ = std::move(approval); }
    // Refuses with "Approval unavailable." while no screen can ask.
    QCoro::Task<> approve(StaffPermission permission) const;

private:
    std::optional<StaffUser> member_;
    Approval approval_;
};

}  // namespace quillo
