#pragma once

#include "shell/models/store_hub_sections.h"
#include "shell/store_hub_entry.h"

#include <vector>

namespace quillo {

// Every entry of the store hub, in order: one row per entry. A screen that lands adds its row.
const std::vector<StoreHubEntry>& storeHubEntries();

}  // namespace quillo
