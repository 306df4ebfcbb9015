#pragma once

#include "core/database/rows.h"
#include "shell/store_hub_entries.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quillo {

// What the store hub drawer shows, worked out once each time it is built: the sections and
// entries the signed-in staff member may see, the header's store and staff block, the footer.
class StoreHubViewModel {
public:
    static inline const QString kDefaultStoreName = QStringLiteral("Orsella Store");
    static inline const QString kNoAccess =
        QStringLiteral("No accessible modules for this account.");
    static inline const QString kAskAdmin =
        QStringLiteral("Please ask an administrator to grant permissions.");
    static inline const QString kProductLine = QStringLiteral("QUILLO Commercial Suite");

    struct Section {
        QString caption;
        // Indexes into the entry table.
        std::vector<int> entries;
    };

    StoreHubViewModel(std::optional<StaffUser> staff, const std::optional<QString>& storeName,
                      const std::function<bool(StaffPermission)>& held, bool displayRunning,
                      const std::vector<StoreHubEntry>& entries = storeHubEntries());

    const std::vector<Section>& sections() const { return sections_; }
    bool hasNoAccess() const { return sections_.empty(); }
    const StoreHubEntry& entry(int index) const { return (*entries_)[index]; }
    // The title as the drawer shows it now (the display toggle follows the display).
    QString title(int index) const;
    QString storeName() const { return storeName_; }
    QString staffName() const;
    QString staffRole() const;
    bool staffIsAdministrator() const;
    bool showsShiftButton() const { return showsShift_; }

private:
    const std::vector<StoreHubEntry>* entries_;
    std::optional<StaffUser> staff_;
    QString storeName_;
    bool displayRunning_;
    bool showsShift_;
    std::vector<Section> sections_;
};

}  // namespace quillo
