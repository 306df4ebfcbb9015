#pragma once

#include "core/database/rows.h"
#include "features/auth/presentation/staff_chip_size.h"

#include <QString>

#include <optional>

namespace quillo {

// What the signed-in staff chip shows: its label at each size, its tooltip and its icon.
class StaffChipViewModel {
public:
    static inline const QString kSignInLabel = QStringLiteral("Sign In");

    // "Sign In" with nobody or a blank name; otherwise the name, its first word or two initials.
    static QString labelFor(const std::optional<StaffUser>& staff, StaffChipSize size);
    // "Sign in", or "Signed in: <name> (<role label>) - tap to switch".
    static QString tooltipFor(const std::optional<StaffUser>& staff);
    // Managers and admins carry the administrator shield; everyone else a person.
    static bool showsAdminIcon(const std::optional<StaffUser>& staff);
};

}  // namespace quillo
