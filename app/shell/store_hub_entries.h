#pragma once

#include "shell/store_hub_entry.h"

#include <vector>

namespace quillo {

// The sections of the store hub, in order, each with the permissions that make it show.
struct StoreHubSection {
    QString caption;
    std::vector<StaffPermission> shownWithAny;
};

const std::vector<StoreHubSection>& storeHubSections();
// Every entry of the store hub, in order: one row per entry. A screen that lands adds its row.
const std::vector<StoreHubEntry>& storeHubEntries();

}  // namespace quillo
