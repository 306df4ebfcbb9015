#pragma once

#include "features/auth/domain/permission_set.h"

#include <QString>

#include <array>
#include <optional>

namespace quillo {

// The six staff roles. The name is what staff_users.role stores; the label is what screens show.
class StaffRole {
public:
    enum Value { admin, manager, supervisor, cashier, inventory, accountant };
    static constexpr int kCount = 6;

    constexpr StaffRole(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<StaffRole, kCount>& values();
    // The role whose name equals the text exactly ("Admin" is no role); none otherwise.
    static std::optional<StaffRole> parse(const std::optional<QString>& text);

    QString name() const;
    QString label() const;
    // A fresh set with the role's default permissions, which the caller may change.
    PermissionSet defaults() const;
    // For diagnostics only, e.g. "StaffRole.manager"; never stored.
    QString toString() const;

private:
    Value value_;
};

}  // namespace quillo
