#pragma once

#include "core/backup/backup_codec.h"
#include "core/backup/backup_maintenance.h"
#include "core/backup/backup_summary.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QString>

#include <functional>

namespace quillo {

class AppDatabase;

// The one writer of backup files and stager of restores. Never replaces live data: a staged
// restore is applied by the next start. Lives on the UI thread; packing and verification run on
// background workers that only exchange paths, bytes and summaries.
class LocalBackupService {
public:
    using SupportDirectory = std::function<QFuture<QString>()>;

    LocalBackupService(AppDatabase& database, BackupMaintenance& maintenance,
                       SupportDirectory supportDirectory,
                       BackupCodec::StoreConfigReader readConfig);
    LocalBackupService(const LocalBackupService&) = delete;
    LocalBackupService& operator=(const LocalBackupService&) = delete;

    AppDatabase& database() const { return *database_; }
    BackupMaintenance& maintenance() const { return *maintenance_; }
    QFuture<QString> supportDirectory() const { return supportDirectory_(); }

    // A backup made by staff to `target`, which must be a new *.vornbackup path. Returns the
    // summary of the file as it was read back before it was written.
    QCoro::Task<BackupSummary> exportBackup(QString target);
    // The same for the automatic backups: no staff member is asked.
    QCoro::Task<BackupSummary> exportUnattended(QString target);
    // Verifies a chosen file; takes no lock and writes nothing.
    QCoro::Task<BackupSummary> inspect(QString file);
    // Copies a previewed file into the support folder, saves a recovery backup of the current
    // store and hands both to the next start. Returns the recovery backup's path. Afterwards the
    // store stays locked until the process ends.
    QCoro::Task<QString> stageRestore(QString file, QString expectedDigest);

    // Set once by the checkout when it starts; empty until then, and an empty hook passes.
    // Refuses (throws) when the signed-in staff member may not manage backups.
    std::function<QCoro::Task<>()> authorize;
    // Stops the periodic sync and waits for a running one.
    std::function<QCoro::Task<>()> pauseSync;
    std::function<void()> resumeSync;
    // Awaited when the backup's bytes stand flushed in their temporary file, just before it is
    // moved over the target; nothing in the till sets it. A test holds an export there to start
    // another export into the same folder.
    std::function<QCoro::Task<>()> beforeMove;

private:
    QCoro::Task<BackupSummary> exportLocked(QString target, bool authorizeWrite);
    QCoro::Task<BackupSummary> runExport(QString target, bool authorizeWrite);
    QCoro::Task<QString> stageLocked(QString file, QString expectedDigest);
    QCoro::Task<> runAuthorize();
    QCoro::Task<> runPauseSync();
    // Clears the lock and resumes sync after an operation whose begin() succeeded.
    void endMaintenance();

    AppDatabase* database_;
    BackupMaintenance* maintenance_;
    SupportDirectory supportDirectory_;
    BackupCodec::StoreConfigReader readConfig_;
};

}  // namespace quillo
