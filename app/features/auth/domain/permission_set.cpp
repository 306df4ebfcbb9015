/*
 * Stores permissions in a vector kept free of duplicates by insert, so lookups are linear scans
 * over at most the permission count.
 */
#include "features/auth/domain/permission_set.h"

#include <algorithm>

namespace quillo {

PermissionSet::PermissionSet(std::initializer_list<StaffPermission> permissions) {
    // Goes through insert, so a permission repeated in the list is kept once, at its first
    // position.
    for (StaffPermission p : permissions) insert(p);
}

PermissionSet PermissionSet::all() {
    PermissionSet set;
    for (StaffPermission p : StaffPermission::values()) set.insert(p);
    return set;
}

bool PermissionSet::contains(StaffPermission permission) const {
    return std::find(items_.begin(), items_.end(), permission) != items_.end();
}

bool PermissionSet::containsAll(const PermissionSet& other) const {
    return std::all_of(other.begin(), other.end(),
                       [this](StaffPermission p) { return contains(p); });
}

bool PermissionSet::insert(StaffPermission permission) {
    if (contains(permission)) return false;
    items_.push_back(permission);
    return true;
}

bool PermissionSet::remove(StaffPermission permission) {
    const auto it = std::find(items_.begin(), items_.end(), permission);
    if (it == items_.end()) return false;
    // Erase keeps the remaining order, which access-event snapshots list.
    items_.erase(it);
    return true;
}

QStringList PermissionSet::names() const {
    QStringList out;
    for (StaffPermission p : items_) out << p.name();
    return out;
}

}  // namespace quillo
