#pragma once

#include "features/auth/domain/permission_set.h"

#include <QString>

namespace quillo {

// The staff editor's result for a new account, made on behalf of `actorId`.
struct CreateStaffCommand {
    QString actorId;
    QString fullName;
    QString username;
    QString roleName;
    QString pin;
    PermissionSet permissions;
};

}  // namespace quillo
