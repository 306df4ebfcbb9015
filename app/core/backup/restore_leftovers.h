#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>

namespace quillo {

// The full paths that a pruning removed, in removal order.
struct RestoreCleanupResult {
    QStringList removed;
};

// Removes old restore leftovers (incoming and recovery copies, rollback and stage folders,
// cancelled hand-overs) while keeping the newest few, so the previous store stays at hand for a
// while after a restore, and the store snapshot of any export that did not finish. Nothing is
// removed while a restore is staged or a journal awaits.
class RestoreLeftovers {
public:
    // The folder an export takes its store snapshot in, in the support folder: the process's id
    // in its name tells a killed export's leftover from this process's export under way.
    static QString exportSnapshotTemplate(const QString& supportFolder);

    // On a background worker.
    static QFuture<RestoreCleanupResult> prune(const QString& supportFolder);
    // The same, synchronously, judged against `now`.
    static RestoreCleanupResult pruneAt(const QString& supportFolder, const QDateTime& now);
};

}  // namespace quillo
