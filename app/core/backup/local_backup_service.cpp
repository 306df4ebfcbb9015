#include "core/backup/local_backup_service.h"

#include "core/backup/restore_leftovers.h"
#include "core/backup/restore_startup.h"
#include "core/database/app_database.h"
#include "core/domain/console_line.h"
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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillo {

namespace {

const QString kExtension = QStringLiteral(".vornbackup");

// Runs `fn` on a background worker; its failure comes back through the future with its own kind.
template <typename F>
auto onWorker(F fn) -> QFuture<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    return QtConcurrent::run([fn = std::move(fn)](QPromise<R>& promise) {
        try {
            promise.addResult(fn());
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

[[noreturn]] void failFile(const QString& what, const QString& path, int error) {
    throw StateError(
        QStringLiteral("Could not %1 %2: %3")
            .arg(what, QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
}

// A backup holds the whole store, PIN digests included: only the owner reads it, whatever the
// folder and the process's umask.
constexpr mode_t kOwnerOnly = 0600;

// The bytes go to a fresh file of their own, flushed to disk.
void writeNewFile(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) failFile(QStringLiteral("write"), path, errno);
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        data += written;
        left -= written;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) failFile(QStringLiteral("write"), path, error);
}

// Fails when anything, even a dangling link, appeared at `path` meanwhile.
void createExclusively(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        if (errno == EEXIST)
            throw StateError(
                QStringLiteral("That file already exists. Choose a new backup "
                               "filename; existing files are never overwritten."));
        failFile(QStringLiteral("create"), path, errno);
    }
    ::close(fd);
}

bool isEmptyRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size == 0;
}

// The copy is the owner's alone from its creation: copying the file as it is would give it the
// chosen file's mode until it was narrowed.
QString copyFlushed(const QString& from, const QString& to) {
    QFile in(from);
    QFile out(to);
    bool copied =
        in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (copied && !in.atEnd()) {
        const QByteArray chunk = in.read(qint64(1) << 20);
        copied = in.error() == QFileDevice::NoError && out.write(chunk) == chunk.size();
    }
    if (!copied || !out.flush())
        throw StateError(QStringLiteral("Could not copy the backup file into the store folder."));
    out.close();
    syncToDisk(to);
    syncToDisk(QFileInfo(to).absolutePath());
    return to;
}

// What an export writes before renaming it over its target.
const QRegularExpression& temporaryName() {
    static const QRegularExpression pattern(QStringLiteral("^\\.quillo-[0-9a-f-]{36}\\.tmp$"));
    return pattern;
}

}  // namespace

LocalBackupService::LocalBackupService(AppDatabase& database, BackupMaintenance& maintenance,
                                       SupportDirectory supportDirectory,
                                       BackupCodec::StoreConfigReader readConfig)
    : database_(&database),
      maintenance_(&maintenance),
      supportDirectory_(std::move(supportDirectory)),
      readConfig_(std::move(readConfig)) {}

QCoro::Task<> LocalBackupService::runAuthorize() {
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
    maintenance_->finish();
    if (resumeSync) resumeSync();
}

QCoro::Task<BackupSummary> LocalBackupService::exportBackup(QString target) {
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
    // The maintenance lock is held, so no export of this till is writing there: a temporary file
    // beside the target is what a killed export left, in a folder no start-up looks into.
    removeUnfinished(QFileInfo(target).absolutePath());
    const QString temporary = QFileInfo(target).absoluteDir().filePath(
        QStringLiteral(".quillo-") + newUuidV4() + QStringLiteral(".tmp"));
    const QString snapshot = snapshotFolder.filePath(QStringLiteral("quillo.sqlite"));

    bool targetCreated = false;
    BackupSummary summary;
    try {
        QFuture<void> snapshotting = database_->run(
            [snapshot](Conn& conn) { conn.execute(QStringLiteral("VACUUM INTO ?"), {snapshot}); });
        co_await snapshotting;

        QFuture<QByteArray> packing = onWorker([snapshot, support, readConfig = readConfig_] {
            return BackupCodec::packSnapshot(snapshot, support, readConfig,
                                             QDateTime::currentDateTimeUtc());
        });
        const QByteArray archive = co_await packing;
        QFuture<BackupSummary> verifying = onWorker([archive, readConfig = readConfig_] {
            return BackupCodec::inspectBytes(archive, readConfig).summary;
        });
        summary = co_await verifying;

        if (authorizeWrite) {
            QCoro::Task<> check = runAuthorize();
            co_await std::move(check);
        }
        writeNewFile(temporary, archive);
        if (beforeMove) {
            QCoro::Task<> holding = beforeMove();
            co_await std::move(holding);
        }
        createExclusively(target);
        targetCreated = true;
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(target).constData()) != 0)
            failFile(QStringLiteral("save"), target, errno);
        syncToDisk(QFileInfo(target).absolutePath());
    } catch (...) {
        QFile::remove(temporary);
        if (targetCreated && isEmptyRegularFile(target)) QFile::remove(target);
        throw;
    }
    QFile::remove(temporary);
    co_return summary;
}

void LocalBackupService::removeUnfinished(
    const QString& folder, const std::function<bool(const QString&)>& alsoUnfinished) {
    QDir dir(folder);
    if (!dir.exists()) return;
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        if (entryTypeOf(path) != EntryType::File) continue;
        const bool unfinished =
            temporaryName().match(name).hasMatch() || (alsoUnfinished && alsoUnfinished(path));
        if (!unfinished) continue;
        QFile leftover(path);
        if (leftover.remove())
            writeLine(stdout, QStringLiteral("Removed unfinished backup file ") + path);
        else
            writeLine(stdout, QStringLiteral("Could not remove unfinished backup file ") + path +
                                  QStringLiteral(": ") + leftover.errorString());
    }
}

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
    maintenance_->begin();
    QString recovery;
    try {
        QCoro::Task<QString> staging = stageLocked(std::move(file), std::move(expectedDigest));
        recovery = co_await std::move(staging);
    } catch (...) {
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
    if (entryTypeOf(support.filePath(QString::fromLatin1(RestoreStartup::kPendingRestoreFile))) !=
        EntryType::Missing)
        throw StateError(QStringLiteral("A restore is already pending. Restart the app."));

    if (!support.mkpath(QStringLiteral("backups")))
        throw StateError(QStringLiteral("Could not create the backups folder."));
    const QDir backups(support.filePath(QStringLiteral("backups")));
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
    if (summary.digest != expectedDigest)
        throw StateError(
            QStringLiteral("The backup changed after preview. Select and validate it again."));

    QCoro::Task<BackupSummary> saving = runExport(recovery, true);
    co_await std::move(saving);
    QCoro::Task<> check = runAuthorize();
    co_await std::move(check);

    const nlohmann::ordered_json handOver{{"incoming", incomingName.toStdString()},
                                          {"digest", summary.digest.toStdString()},
                                          {"recovery", recovery.toStdString()}};
    writeFileDurably(support.filePath(QString::fromLatin1(RestoreStartup::kPendingRestoreFile)),
                     QByteArray::fromStdString(handOver.dump()));

    // Sync stays paused: the store is locked until the process ends and the next start applies it.
    maintenance_->setMessage(QStringLiteral("Recovery backup saved at:\n") + recovery);
    maintenance_->finish(true);
    co_return recovery;
}

}  // namespace quillo
