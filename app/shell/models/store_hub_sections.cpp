/*
 * Lists the store hub's four sections in display order, each with its caption and the permissions,
 * any one of which makes it appear. The list is built once and shared by reference.
 */
#include "shell/models/store_hub_sections.h"

namespace quillo {

const std::vector<StoreHubSection>& storeHubSections() {
    using P = StaffPermission;
    using S = StoreHubSection;
    static const std::vector<StoreHubSection> sections{
        {S::kPointOfSale, {P::checkout, P::customers, P::sales, P::returns}},
        {S::kCatalogue, {P::catalogue, P::promotions}},
        {S::kInventory, {P::inventory, P::transfers, P::purchasing}},
        {S::kBusiness, {P::staff, P::reports, P::settings, P::sync}},
    };
    return sections;
}

}  // namespace quillo
