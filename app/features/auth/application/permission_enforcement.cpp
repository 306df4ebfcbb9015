#include "features/auth/application/permission_enforcement.h"

namespace quillo {

QCoro::Task<> PermissionEnforcement::enforceAccess() const {
    if (!accessGuard) co_return;
    // The copy lives in this frame, so the guard's captures outlive its suspensions even when
    // the screen installs another guard meanwhile.
    const AccessGuard guard = accessGuard;
    co_await guard();
}

}  // namespace quillo
