#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace quillo {

// The access check that a guarded repository runs before each protected write. The selling
// screen installs the guard; until then every operation runs unchecked.
class PermissionEnforcement {
public:
    // Completes to allow, throws to refuse. The exception is the refusal staff see.
    using AccessGuard = std::function<QCoro::Task<>()>;

    // Empty when the repository is created.
    AccessGuard accessGuard;

    // Awaits the installed guard, if any, and lets its refusal pass unchanged; await it before
    // reading or writing anything so that a refusal changes nothing.
    QCoro::Task<> enforceAccess() const;
};

}  // namespace quillo
