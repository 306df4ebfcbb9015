/*
 * Derives an account's effective permissions from its role defaults plus stored JSON overrides,
 * and builds the override JSON that reproduces a chosen set for a role. permissionOverridesJson
 * writes only the keys that differ from the role defaults, plus both explicit keys, and
 * effectivePermissions applies them back onto the defaults.
 */
#include "features/auth/domain/permission_rules.h"

#include "core/database/rows.h"
#include "core/domain/log.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quillo {

namespace {

// Older stores wrote overrides that said nothing about these two; such accounts must not gain
// them from their role.
constexpr StaffPermission kExplicitPermissions[] = {StaffPermission::backups,
                                                    StaffPermission::cashDrawer};

// Must list the same two as kExplicitPermissions; permissionOverridesJson uses it to always write
// those keys.
bool isExplicit(StaffPermission p) {
    return p == StaffPermission::backups || p == StaffPermission::cashDrawer;
}

}  // namespace

PermissionSet effectivePermissions(const QString& role, const QString& permissionOverrides,
                                   bool isActive) {
    const std::optional<StaffRole> parsed = StaffRole::parse(role);
    if (!isActive || !parsed) return {};
    PermissionSet result = parsed->defaults();
    try {
        const nlohmann::json overrides =
            nlohmann::json::parse(permissionOverrides.toStdString(), nullptr, false);
        // A non-object, such as a bare array or number, grants nothing rather than falling back to
        // the role defaults.
        if (overrides.is_discarded() || !overrides.is_object()) return {};
        for (const auto& [key, value] : overrides.items()) {
            // One non-boolean value rejects the whole object, not just that key.
            if (!value.is_boolean()) return {};
        }
        // An empty object keeps the role's backups and cash-drawer rights; a non-empty one without
        // those keys drops them, so {"sales":true} removes backups even from a role that has it by
        // default.
        if (!overrides.empty()) {
            for (StaffPermission p : kExplicitPermissions) {
                if (!overrides.contains(p.name().toStdString())) result.remove(p);
            }
        }
        for (StaffPermission p : StaffPermission::values()) {
            const auto it = overrides.find(p.name().toStdString());
            if (it == overrides.end()) continue;
            if (it->get<bool>()) {
                result.insert(p);
            } else {
                result.remove(p);
            }
        }
    } catch (const std::exception& error) {
        // Unreadable overrides grant nothing.
        qCWarning(lcQuillo) << "Permission overrides of a staff account are unreadable:"
                            << error.what();
        return {};
    }
    return result;
}

PermissionSet effectivePermissions(const StaffUser& row) {
    return effectivePermissions(row.role, row.permissionOverrides, row.isActive);
}

QString permissionOverridesJson(StaffRole role, const PermissionSet& chosen) {
    const PermissionSet defaults = role.defaults();
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (StaffPermission p : StaffPermission::values()) {
        const bool wanted = chosen.contains(p);
        if (isExplicit(p) || wanted != defaults.contains(p))
            object[p.name().toStdString()] = wanted;
    }
    return QString::fromStdString(object.dump());
}

}  // namespace quillo
