/*
 * Maps each StaffRole to its stored name, its shown label and its default permission set. Names
 * and labels come from one table indexed by the enum's value, so name(), label() and parse() all
 * read the same row. parse() walks values() in declaration order and compares the text exactly.
 * defaults() builds a new PermissionSet on every call, so a caller can change the result without
 * touching any other role's defaults.
 */
#include "features/auth/domain/staff_role.h"

namespace quillo {

namespace {

struct RoleTexts {
    const char* name;
    const char* label;
};

// Indexed by StaffRole::Value.
constexpr std::array<RoleTexts, StaffRole::kCount> kRoleTexts{{
    {"admin", "Admin"},
    {"manager", "Manager"},
    {"supervisor", "Supervisor"},
    {"cashier", "Cashier"},
    {"inventory", "Inventory Staff"},
    {"accountant", "Accountant"},
}};

// The cast uses the enum's position as the index, so the rows of kRoleTexts must stay in the same
// order as the enum's values. A row out of place would give a role another role's name and label.
const RoleTexts& textsOf(StaffRole role) {
    return kRoleTexts[static_cast<std::size_t>(StaffRole::Value(role))];
}

}  // namespace

const std::array<StaffRole, StaffRole::kCount>& StaffRole::values() {
    static const std::array<StaffRole, kCount> all{admin,   manager,   supervisor,
                                                   cashier, inventory, accountant};
    return all;
}

std::optional<StaffRole> StaffRole::parse(const std::optional<QString>& text) {
    // An absent text is treated the same as an unknown name: no role.
    if (!text) return std::nullopt;
    for (StaffRole role : values()) {
        if (*text == QLatin1String(textsOf(role).name)) return role;
    }
    return std::nullopt;
}

QString StaffRole::name() const {
    return QString::fromUtf8(textsOf(*this).name);
}

QString StaffRole::label() const {
    return QString::fromUtf8(textsOf(*this).label);
}

PermissionSet StaffRole::defaults() const {
    using P = StaffPermission;
    // admin and manager both get the full set. The closing return {} is reached only for a value
    // outside the enum, and it gives an empty set.
    switch (value_) {
        case admin:
        case manager:
            return PermissionSet::all();
        case supervisor:
            return {P::checkout,  P::customers, P::sales,     P::returns,
                    P::discounts, P::voids,     P::register_, P::cashDrawer};
        case cashier:
            return {P::checkout, P::customers, P::sales, P::discounts, P::voids, P::register_};
        case inventory:
            return {P::catalogue, P::inventory, P::purchasing, P::transfers};
        case accountant:
            return {P::customers, P::sales, P::reports};
    }
    return {};
}

QString StaffRole::toString() const {
    return QStringLiteral("StaffRole.") + name();
}

}  // namespace quillo
