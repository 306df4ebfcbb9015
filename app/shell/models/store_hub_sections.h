#pragma once

#include "features/auth/domain/staff_permission.h"

#include <QString>

#include <vector>

namespace quillo {

// The sections of the store hub, in order, each with the permissions that make it show.
struct StoreHubSection {
    static inline const QString kPointOfSale = QStringLiteral("POINT OF SALE");
    static inline const QString kCatalogue = QStringLiteral("CATALOGUE & MERCHANDISING");
    static inline const QString kInventory = QStringLiteral("INVENTORY & SUPPLY CHAIN");
    static inline const QString kBusiness = QStringLiteral("BUSINESS & SETTINGS");

    QString caption;
    std::vector<StaffPermission> shownWithAny;
};

const std::vector<StoreHubSection>& storeHubSections();

}  // namespace quillo
