/*
 * Filters the hub's entry table by the staff member's permissions into captioned sections of entry
 * indexes. It also supplies the header and footer texts, falling back when the store name or the
 * staff member is missing.
 */
#include "shell/store_hub_view_model.h"

#include <algorithm>

namespace quillo {

StoreHubViewModel::StoreHubViewModel(std::optional<StaffUser> staff,
                                     const std::optional<QString>& storeName,
                                     const std::function<bool(StaffPermission)>& held,
                                     bool displayRunning, const std::vector<StoreHubEntry>& entries)
    : entries_(&entries),
      staff_(std::move(staff)),
      storeName_(storeName && !storeName->isEmpty() ? *storeName : kDefaultStoreName),
      displayRunning_(displayRunning),
      showsShift_(held(StaffPermission::register_)) {
    // Each permission is asked once per build.
    std::array<bool, StaffPermission::kCount> holds{};
    for (StaffPermission p : StaffPermission::values()) holds[p] = held(p);
    // Sections keep the order of storeHubSections(). One where the staff holds none of
    // shownWithAny is skipped, and one left with no visible entry is dropped, so hasNoAccess is
    // true when nothing at all shows.
    for (const StoreHubSection& section : storeHubSections()) {
        if (std::none_of(section.shownWithAny.begin(), section.shownWithAny.end(),
                         [&](StaffPermission p) { return holds[p]; }))
            continue;
        Section shown{section.caption, {}};
        for (int i = 0; i < int(entries.size()); ++i)
            if (entries[i].section == section.caption && holds[entries[i].shownWith])
                shown.entries.push_back(i);
        if (!shown.entries.empty()) sections_.push_back(std::move(shown));
    }
}

QString StoreHubViewModel::title(int index) const {
    const StoreHubEntry& e = entry(index);
    // Only an entry with a runningTitle changes: while the display runs, Customer Display reads
    // Close Customer Display.
    return displayRunning_ && !e.runningTitle.isEmpty() ? e.runningTitle : e.title;
}

QString StoreHubViewModel::staffName() const {
    return staff_ ? staff_->fullName : QStringLiteral("Cashier");
}

QString StoreHubViewModel::staffRole() const {
    return staff_ ? staff_->role.toUpper() : QStringLiteral("STAFF");
}

bool StoreHubViewModel::staffIsAdministrator() const {
    // The comparison is case-sensitive, and only manager or admin count.
    return staff_ &&
           (staff_->role == QLatin1String("manager") || staff_->role == QLatin1String("admin"));
}

}  // namespace quillo
