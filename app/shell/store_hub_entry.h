#pragma once

#include "features/auth/domain/staff_permission.h"

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

namespace quillo {

class StoreHubContext;

// One entry of the store hub: where it stands, what it shows, who sees it and what it opens.
struct StoreHubEntry {
    using Open = QCoro::Task<> (*)(StoreHubContext);
    using Icon = QIcon (*)(const QColor&);

    QString section;
    QString title;
    QString subtitle;
    // A hint only, from the selling screen's key table; the key handler owns the keys.
    QString keyCap;
    Icon icon;
    StaffPermission shownWith;
    // Run before opening: the maintenance lock, then the permission; a refusal opens nothing.
    std::optional<StaffPermission> preCheck;
    Open open;
    // The title while the customer display runs (the display toggle only).
    QString runningTitle = {};
    // Stands for the screen that is already showing.
    bool active = false;
};

}  // namespace quillo
