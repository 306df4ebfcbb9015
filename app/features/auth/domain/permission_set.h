#pragma once

#include "features/auth/domain/staff_permission.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

namespace quillo {

// An insertion-ordered set of permissions. The order shows only in the permission list of the
// account snapshots in access events; equality ignores it.
class PermissionSet {
public:
    PermissionSet() = default;
    PermissionSet(std::initializer_list<StaffPermission> permissions);
    // Every permission, in declaration order.
    static PermissionSet all();

    bool contains(StaffPermission permission) const;
    // True when every permission of `other` is here.
    bool containsAll(const PermissionSet& other) const;
    // Appends the permission unless it is already present; true when it was added.
    bool insert(StaffPermission permission);
    // True when it was present.
    bool remove(StaffPermission permission);

    bool isEmpty() const { return items_.empty(); }
    int size() const { return static_cast<int>(items_.size()); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // The names, in the set's order.
    QStringList names() const;

    friend bool operator==(const PermissionSet& a, const PermissionSet& b) {
        return a.size() == b.size() && a.containsAll(b);
    }

private:
    std::vector<StaffPermission> items_;
};

}  // namespace quillo
