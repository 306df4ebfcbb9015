#pragma once

#include "features/auth/domain/permission_set.h"
#include "features/auth/domain/staff_role.h"

#include <QString>

namespace quillo {

struct StaffUser;

// What an account may do now, from its role, its stored overrides and its active flag. Never
// fails: an inactive account, an unknown role or overrides that cannot be read give the empty
// set, so a damaged account can do nothing protected until an administrator saves it again.
PermissionSet effectivePermissions(const QString& role, const QString& permissionOverrides,
                                   bool isActive);
PermissionSet effectivePermissions(const StaffUser& row);

// The overrides to store so that an account of `role` holds exactly `chosen`. The backups and
// cash-drawer keys are always written: a non-empty object without them takes both away.
QString permissionOverridesJson(StaffRole role, const PermissionSet& chosen);

}  // namespace quillo
