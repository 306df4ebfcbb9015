#include "features/auth/application/permission_enforcement.h"

namespace quillo {

QCoro::Task<> PermissionEnforcement::enforceAccess() const {
    if (!accessGuard) co_return;
    // The copy lives in this frame, so the guard's captures outlive its suspensions even when
    // the screen installs another guard meanwhile.
    const AccessGuard guard = accessGuard;
    // Named before awaiting: GCC 12 mishandles temporaries inside a co_await expression.
    auto check = guard();
    co_await check;
}

}  // namespace quillo
