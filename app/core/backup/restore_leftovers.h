#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

namespace quillo {

// The full paths that a pruning removed, in removal order.
struct RestoreCleanupResult {
    QStringList removed;
};

// Removes old restore leftovers (incoming and recovery copies, rollback and stage folders,
// cancelled hand-overs). Restores only leave them once the backup service exists; until then
// there is nothing to prune and the result is always empty.
class RestoreLeftovers {
public:
    static QFuture<RestoreCleanupResult> prune(const QString& supportFolder);
};

}  // namespace quillo
