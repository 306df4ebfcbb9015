#pragma once

#include "features/auth/domain/permission_set.h"

#include <QString>

#include <optional>

namespace quillo {

// The staff editor's result for an existing account, changed on behalf of `actorId`.
struct UpdateStaffCommand {
    QString actorId;
    QString staffId;
    QString fullName;
    QString username;
    QString roleName;
    std::optional<QString> pin;  // none keeps the current PIN
    PermissionSet permissions;
};

}  // namespace quillo
