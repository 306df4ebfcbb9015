#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace quillo {

// The access check that a guarded repository runs before each protected write. The signed-in
// screen installs the guard (the staff accounts supply it); until then every operation runs
// unchecked. It lives here so that no area depends on the staff accounts for it.
class PermissionEnforcement {
public:
    // Completes to allow, throws to refuse. The exception is the refusal staff see.
    using AccessGuard = std::function<QCoro::Task<>()>;

    // Empty when the repository is created.
    AccessGuard accessGuard;

    // Awaits the installed guard, if any, and lets its refusal pass unchanged; await it before
    // reading or writing anything so that a refusal changes nothing.
    QCoro::Task<> enforceAccess() const {
        if (!accessGuard) co_return;
        // The copy lives in this frame, so the guard's captures outlive its suspensions even when
        // the screen installs another guard meanwhile.
        const AccessGuard guard = accessGuard;
        auto check = guard();
        co_await check;
    }
};

}  // namespace quillo
