#pragma once

#include "core/backup/backup_maintenance.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QString>

#include <functional>

namespace quillo {

class AppDatabase;

// The one writer of backup files and stager of restores. This placeholder holds what the entry
// point and the checkout give it (the database, the maintenance lock, the support folder and
// the three hooks) until the backup service proper is built; it writes nothing yet.
class LocalBackupService {
public:
    using SupportDirectory = std::function<QFuture<QString>()>;

    LocalBackupService(AppDatabase& database, BackupMaintenance& maintenance,
                       SupportDirectory supportDirectory);
    LocalBackupService(const LocalBackupService&) = delete;
    LocalBackupService& operator=(const LocalBackupService&) = delete;

    AppDatabase& database() const { return *database_; }
    BackupMaintenance& maintenance() const { return *maintenance_; }
    QFuture<QString> supportDirectory() const { return supportDirectory_(); }

    // Set once by the checkout when it starts; empty until then, and an empty hook passes.
    // Refuses (throws) when the signed-in staff member may not manage backups.
    std::function<QCoro::Task<>()> authorize;
    // Stops the periodic sync and waits for a running one.
    std::function<QCoro::Task<>()> pauseSync;
    std::function<void()> resumeSync;

private:
    AppDatabase* database_;
    BackupMaintenance* maintenance_;
    SupportDirectory supportDirectory_;
};

}  // namespace quillo
