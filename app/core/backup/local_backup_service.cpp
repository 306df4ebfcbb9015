/*
 * Coroutines on the UI thread that export the store to a new .vornbackup file and stage a restore
 * for the next start. Staff operations first run the authorize hook, and exportUnattended skips
 * it. Exports and staging then take the maintenance lock with begin() and pause sync. On the way
 * out, endMaintenance finishes the lock and resumes sync, except after a successful staging, which
 * finishes with finish(true) and leaves sync paused. An export snapshots the database with VACUUM
 * INTO, packs and reads back the archive on workers, then writes through UnfinishedBackupFile and
 * moves it over the target. Staging copies and checks the chosen file, writes a recovery export
 * and then a hand-over file for RestoreStartup.
 */
#include "core/backup/local_backup_service.h"

#include "core/backup/restore_leftovers.h"
#include "core/backup/restore_startup.h"
#include "core/backup/unfinished_backup_file.h"
#include "core/database/app_database.h"
#include "core/domain/errors.h"
#include "core/domain/id_generator.h"
#include "core/platform/durable_file.h"
#include "core/platform/entry_type.h"

#include <qcoro/qcorofuture.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QTemporaryDir>
#include <QtConcurrent>

namespace quillo {

namespace {

// runExport compares this against the lower-cased target, so "Shop.VORNBACKUP" is accepted.
const QString kExtension = QStringLiteral(".vornbackup");

// Runs `fn` on a background worker; its failure comes back through the future with its own kind.
template <typename F>
auto onWorker(F fn) -> QFuture<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    // Exceptions are stored in the promise, so awaiting the future raises the same exception again
    // in the coroutine.
    return QtConcurrent::run([fn = std::move(fn)](QPromise<R>& promise) {
        try {
            promise.addResult(fn());
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

// The copy is the owner's alone from its creation: copying the file as it is would give it the
// chosen file's mode until it was narrowed.
QString copyFlushed(const QString& from, const QString& to) {
    QFile in(from);
    QFile out(to);
    // NewOnly makes the open fail when `to` already exists, and the permissions give read and
    // write to the owner only.
    bool copied =
        in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (copied && !in.atEnd()) {
        // The copy is read in chunks of 1 << 20 = 1,048,576 bytes.
        const QByteArray chunk = in.read(qint64(1) << 20);
        // A read error or a short write ends the loop with copied false.
        copied = in.error() == QFileDevice::NoError && out.write(chunk) == chunk.size();
    }
    if (!copied || !out.flush())
        throw StateError(QStringLiteral("Could not copy the backup file into the store folder."));
    out.close();
    // The file is synced first and then the folder holding its new entry.
    syncToDisk(to);
    syncToDisk(QFileInfo(to).absolutePath());
    return to;
}

}  // namespace

// Only pointers to database and maintenance are kept, so both must outlive the service.
LocalBackupService::LocalBackupService(AppDatabase& database, BackupMaintenance& maintenance,
                                       SupportDirectory supportDirectory,
                                       BackupCodec::StoreConfigReader readConfig)
    : database_(&database),
      maintenance_(&maintenance),
      supportDirectory_(std::move(supportDirectory)),
      readConfig_(std::move(readConfig)) {}

QCoro::Task<> LocalBackupService::runAuthorize() {
    // An empty hook passes; a refusal comes back as the exception thrown from the awaited task.
    if (!authorize) co_return;
    QCoro::Task<> check = authorize();
    co_await std::move(check);
}

QCoro::Task<> LocalBackupService::runPauseSync() {
    if (!pauseSync) co_return;
    QCoro::Task<> pausing = pauseSync();
    co_await std::move(pausing);
}

void LocalBackupService::endMaintenance() {
    // Sync resumes only after the lock is released, and only when a resume hook is set.
    maintenance_->finish();
    if (resumeSync) resumeSync();
}

QCoro::Task<BackupSummary> LocalBackupService::exportBackup(QString target) {
    // Authorization comes before the lock, so a refused staff member never takes it.
    QCoro::Task<> check = runAuthorize();
    co_await std::move(check);
    QCoro::Task<BackupSummary> exporting = exportLocked(std::move(target), true);
    BackupSummary summary = co_await std::move(exporting);
    co_return summary;
}

QCoro::Task<BackupSummary> LocalBackupService::exportUnattended(QString target) {
    QCoro::Task<BackupSummary> exporting = exportLocked(std::move(target), false);
    BackupSummary summary = co_await std::move(exporting);
    co_return summary;
}

// Only what began is finished: a refused begin() may belong to a staged restore, whose lock must
// stay until the process ends.
QCoro::Task<BackupSummary> LocalBackupService::exportLocked(QString target, bool authorizeWrite) {
    // begin() stands outside the try block, so a begin() that throws skips endMaintenance.
    maintenance_->begin();
    BackupSummary summary;
    try {
        QCoro::Task<> pausing = runPauseSync();
        co_await std::move(pausing);
        QCoro::Task<BackupSummary> exporting = runExport(std::move(target), authorizeWrite);
        summary = co_await std::move(exporting);
    } catch (...) {
        endMaintenance();
        throw;
    }
    endMaintenance();
    co_return summary;
}

QCoro::Task<BackupSummary> LocalBackupService::runExport(QString target, bool authorizeWrite) {
    // The target is checked before any work is done: first its extension, then that no entry of
    // any type exists at its path.
    if (!target.toLower().endsWith(kExtension))
        throw ArgumentError(QStringLiteral("Choose a .vornbackup filename."));
    if (entryTypeOf(target) != EntryType::Missing)
        throw StateError(
            QStringLiteral("That file already exists. Choose a new backup filename; "
                           "existing files are never overwritten."));

    QFuture<QString> locating = supportDirectory_();
    const QString support = co_await locating;
    // Beside the restore leftovers, where the next start finds it when this export is killed.
    QTemporaryDir snapshotFolder(RestoreLeftovers::exportSnapshotTemplate(support));
    if (!snapshotFolder.isValid())
        throw StateError(QStringLiteral("Could not create a temporary folder for the backup."));
    // The maintenance lock keeps this till's other exports out; one of another till that shares
    // the folder holds its files locked until it has finished them.
    UnfinishedBackupFile::removeAbandoned(QFileInfo(target).absolutePath());
    const QString snapshot = snapshotFolder.filePath(QStringLiteral("quillo.sqlite"));

    // VACUUM INTO makes the database's own worker write a compacted copy of the live store to the
    // snapshot path.
    QFuture<void> snapshotting = database_->run(
        [snapshot](Conn& conn) { conn.execute(QStringLiteral("VACUUM INTO ?"), {snapshot}); });
    co_await snapshotting;

    QFuture<QByteArray> packing = onWorker([snapshot, support, readConfig = readConfig_] {
        // The creation instant is taken in UTC when packing starts.
        return BackupCodec::packSnapshot(snapshot, support, readConfig,
                                         QDateTime::currentDateTimeUtc());
    });
    const QByteArray archive = co_await packing;
    // The packed bytes are parsed again, and the summary returned is the one read back from these
    // bytes.
    QFuture<BackupSummary> verifying = onWorker([archive, readConfig = readConfig_] {
        return BackupCodec::inspectBytes(archive, readConfig).summary;
    });
    const BackupSummary summary = co_await verifying;

    // For staff exports, authorization is asked again after the slow packing, just before anything
    // is written to the target folder.
    if (authorizeWrite) {
        QCoro::Task<> check = runAuthorize();
        co_await std::move(check);
    }
    UnfinishedBackupFile file(target);
    // The bytes go to an unfinished file first; only moveOverTarget gives them the target's name.
    file.write(archive);
    if (beforeMove) {
        QCoro::Task<> holding = beforeMove();
        co_await std::move(holding);
    }
    file.moveOverTarget();
    co_return summary;
}

// Inspection takes no maintenance lock and does not pause sync.
QCoro::Task<BackupSummary> LocalBackupService::inspect(QString file) {
    QCoro::Task<> check = runAuthorize();
    co_await std::move(check);
    QFuture<BackupSummary> reading = onWorker([file, readConfig = readConfig_] {
        return BackupCodec::inspectFile(file, readConfig).summary;
    });
    BackupSummary summary = co_await reading;
    co_return summary;
}

QCoro::Task<QString> LocalBackupService::stageRestore(QString file, QString expectedDigest) {
    QCoro::Task<> check = runAuthorize();
    co_await std::move(check);
    // After a successful staging, endMaintenance is not called: stageLocked finishes the lock
    // itself and sync stays paused.
    maintenance_->begin();
    QString recovery;
    try {
        QCoro::Task<QString> staging = stageLocked(std::move(file), std::move(expectedDigest));
        recovery = co_await std::move(staging);
    } catch (...) {
        // On failure the lock is released and sync resumes, so the till carries on with its
        // current store.
        endMaintenance();
        throw;
    }
    co_return recovery;
}

QCoro::Task<QString> LocalBackupService::stageLocked(QString file, QString expectedDigest) {
    QCoro::Task<> pausing = runPauseSync();
    co_await std::move(pausing);
    QFuture<QString> locating = supportDirectory_();
    const QString supportPath = co_await locating;
    const QDir support(supportPath);
    // Any entry at the hand-over path, of whatever type, refuses a second staging.
    if (entryTypeOf(support.filePath(QString::fromLatin1(RestoreStartup::kPendingRestoreFile))) !=
        EntryType::Missing)
        throw StateError(QStringLiteral("A restore is already pending. Restart the app."));

    if (!support.mkpath(QStringLiteral("backups")))
        throw StateError(QStringLiteral("Could not create the backups folder."));
    const QDir backups(support.filePath(QStringLiteral("backups")));
    // One id names both the incoming copy and the recovery backup, e.g. incoming-<id>.vornbackup
    // and recovery-<id>.vornbackup, the names RestoreLeftovers prunes.
    const QString id = newUuidV4();
    const QString incomingName = QStringLiteral("incoming-") + id + kExtension;
    const QString incoming = backups.filePath(incomingName);
    const QString recovery = backups.filePath(QStringLiteral("recovery-") + id + kExtension);

    QFuture<QString> copying = onWorker([file, incoming] { return copyFlushed(file, incoming); });
    co_await copying;
    QFuture<BackupSummary> verifying = onWorker([incoming, readConfig = readConfig_] {
        return BackupCodec::inspectFile(incoming, readConfig).summary;
    });
    const BackupSummary summary = co_await verifying;
    // The digest of the copy, not of the chosen file, is compared with the preview's, so a later
    // change to the chosen file cannot reach the restore.
    if (summary.digest != expectedDigest)
        throw StateError(
            QStringLiteral("The backup changed after preview. Select and validate it again."));

    // runExport is called directly because the lock is already held; with authorizeWrite true,
    // authorization is asked again before the recovery file is written.
    QCoro::Task<BackupSummary> saving = runExport(recovery, true);
    co_await std::move(saving);
    QCoro::Task<> check = runAuthorize();
    co_await std::move(check);

    // The incoming copy is handed over by bare file name, which readHandOver checks against its
    // pattern; the recovery path is handed over whole and shown in the start message.
    const nlohmann::ordered_json handOver{{"incoming", incomingName.toStdString()},
                                          {"digest", summary.digest.toStdString()},
                                          {"recovery", recovery.toStdString()}};
    // The hand-over is written last: a failure before this leaves only copies in the backups
    // folder, and nothing is applied at the next start.
    writeFileDurably(support.filePath(QString::fromLatin1(RestoreStartup::kPendingRestoreFile)),
                     QByteArray::fromStdString(handOver.dump()));

    // Sync stays paused: the store is locked until the process ends and the next start applies it.
    maintenance_->setMessage(QStringLiteral("Recovery backup saved at:\n") + recovery);
    maintenance_->finish(true);
    co_return recovery;
}

}  // namespace quillo
