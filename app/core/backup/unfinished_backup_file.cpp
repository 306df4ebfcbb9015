#include "core/backup/unfinished_backup_file.h"

#include "core/domain/console_line.h"
#include "core/domain/errors.h"
#include "core/domain/id_generator.h"
#include "core/platform/durable_file.h"
#include "core/platform/entry_type.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace quillo {

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failFile(const QString& what, const QString& path, int error) {
    throw StateError(QStringLiteral("Could not %1 %2: %3")
                         .arg(what, QFileInfo(path).fileName(), errorText(error)));
}

// A backup holds the whole store, PIN digests included: only the owner reads it, whatever the
// folder and the process's umask. Nothing that stands at the name, not even a dangling link, is
// opened instead.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
constexpr mode_t kOwnerOnly = 0600;

// Another export may take a temporary file for a leftover in the moment between its creation
// and its lock; it then removes it, and a new name is tried.
constexpr int kNameAttempts = 5;

const QRegularExpression& temporaryName() {
    static const QRegularExpression pattern(QStringLiteral("^\\.quillo-[0-9a-f-]{36}\\.tmp$"));
    return pattern;
}

bool isEmptyRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size == 0;
}

struct FreshFile {
    QString path;
    LockedFile file;
};

FreshFile createTemporary(const QDir& folder) {
    FreshFile fresh;
    fresh.path = folder.filePath(QStringLiteral(".quillo-") + newUuidV4() + QStringLiteral(".tmp"));
    fresh.file = LockedFile(fresh.path, kCreateFlags, kOwnerOnly);
    if (!fresh.file.isOpen()) failFile(QStringLiteral("write"), fresh.path, fresh.file.error());
    return fresh;
}

// A new temporary file, held where the folder keeps locks. Nothing when each of the fresh names
// read as held elsewhere: another export's clean-up takes a fresh file only in the moment between
// its creation and its lock, and never that many times running, so it is the folder's file system
// that refuses every lock (an SMB server that grants none answers so). Those files are removed
// again. Throws StateError.
std::optional<FreshFile> createLockedTemporary(const QDir& folder) {
    std::vector<FreshFile> refused;
    QString tried;
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        FreshFile fresh = createTemporary(folder);
        tried = fresh.path;
        if (fresh.file.isLockedElsewhere()) {
            refused.push_back(std::move(fresh));
            continue;
        }
        // Locked, or on a file system that keeps no locks, which still takes the backup
        // unguarded; unless a clean-up took it and removed the name while it held the lock.
        if (!fresh.file.isLocked() || fresh.file.isAt(fresh.path)) return fresh;
    }
    if (refused.size() < std::size_t(kNameAttempts))
        failFile(QStringLiteral("write"), tried, EBUSY);
    for (const FreshFile& each : refused)
        if (each.file.isAt(each.path)) QFile::remove(each.path);
    return std::nullopt;
}

// Whether the folder's file system refuses every lock as held elsewhere, told by a fresh file of
// our own; not when no file can be created there.
bool refusesEveryLock(const QDir& folder) {
    try {
        const std::optional<FreshFile> fresh = createLockedTemporary(folder);
        // Removed while still held, as an export's own.
        if (fresh && fresh->file.isAt(fresh->path)) QFile::remove(fresh->path);
        return !fresh;
    } catch (const StateError&) {
        return false;
    }
}

}  // namespace

UnfinishedBackupFile::UnfinishedBackupFile(QString target) : target_(std::move(target)) {
    const QDir folder = QFileInfo(target_).absoluteDir();
    std::optional<FreshFile> fresh = createLockedTemporary(folder);
    if (!fresh) {
        // The folder refuses every lock: the backup is written unguarded, as where no lock can be
        // taken at all.
        unguarded_ = true;
        fresh.emplace(createTemporary(folder));
    }
    temporary_ = fresh->path;
    file_ = std::move(fresh->file);
}

UnfinishedBackupFile::~UnfinishedBackupFile() {
    // Removed while still held, so that no other export takes it for a leftover first.
    if (!moved_ && file_.isAt(temporary_)) QFile::remove(temporary_);
}

void UnfinishedBackupFile::write(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(file_.descriptor(), data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        data += written;
        left -= written;
    }
    if (error == 0 && ::fsync(file_.descriptor()) != 0) error = errno;
    if (error != 0) failFile(QStringLiteral("write"), temporary_, error);
}

void UnfinishedBackupFile::moveOverTarget() {
    for (int attempt = 1;; ++attempt) {
        // Held like the temporary file: empty until the rename, it is no leftover meanwhile.
        const LockedFile created(target_, kCreateFlags, kOwnerOnly);
        if (!created.isOpen()) {
            if (created.error() == EEXIST)
                throw StateError(
                    QStringLiteral("That file already exists. Choose a new backup "
                                   "filename; existing files are never overwritten."));
            failFile(QStringLiteral("create"), target_, created.error());
        }
        // Another till's clean-up took it for a leftover in the moment between its creation and
        // its lock. It removes the name while it holds the lock, and would take whatever stands
        // there by then: the backup, or a file created anew. So the name is left to it.
        if (!unguarded_ && created.isLockedElsewhere())
            failFile(QStringLiteral("save"), target_, EBUSY);
        // Such a clean-up is done with it once the lock is ours: it removed it, or another file
        // took its place since. A file system without locks lets nobody remove it.
        if (created.isLocked() && !created.isAt(target_)) {
            if (attempt == kNameAttempts) failFile(QStringLiteral("save"), target_, EBUSY);
            continue;
        }
        if (std::rename(QFile::encodeName(temporary_).constData(),
                        QFile::encodeName(target_).constData()) != 0) {
            const int error = errno;
            if (created.isAt(target_) && isEmptyRegularFile(target_)) QFile::remove(target_);
            failFile(QStringLiteral("save"), target_, error);
        }
        break;
    }
    moved_ = true;
    syncToDisk(QFileInfo(target_).absolutePath());
}

void UnfinishedBackupFile::removeAbandoned(
    const QString& folder, const std::function<bool(const QString&)>& alsoUnfinished) {
    QDir dir(folder);
    if (!dir.exists()) return;
    // Where no lock can be taken, a killed export's leftover cannot be told from a file another
    // export is still writing: all stay, and why is said once.
    int unlockable = 0;
    int whyUnlockable = 0;
    // A file held elsewhere may be another export's, or any file on a file system that refuses
    // every lock; the first one met asks the folder which.
    bool probed = false;
    bool refusing = false;
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        if (entryTypeOf(path) != EntryType::File) continue;
        const auto unfinished = [&] {
            return temporaryName().match(name).hasMatch() ||
                   (alsoUnfinished && alsoUnfinished(path));
        };
        if (!unfinished()) continue;
        if (unlockable > 0) {
            ++unlockable;
            continue;
        }
        // Opened for writing, as the lock needs on a network file system; nothing is written and
        // nothing truncated. Non-blocking: a FIFO put in its place meanwhile must not stall the
        // export.
        const LockedFile held(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
        if (!held.isOpen()) {
            if (held.error() == ENOENT) continue;  // moved or removed meanwhile
            writeLine(stdout, QStringLiteral("Could not remove unfinished backup file ") + path +
                                  QStringLiteral(": ") + errorText(held.error()));
            continue;
        }
        if (held.isLockedElsewhere() && !probed) {
            probed = true;
            refusing = refusesEveryLock(dir);
        }
        if (held.isLockedElsewhere() && !refusing) {
            writeLine(stdout, QStringLiteral("Kept unfinished backup file ") + path +
                                  QStringLiteral(": another export is still writing it"));
            continue;
        }
        if (!held.isLocked()) {
            unlockable = 1;
            whyUnlockable = held.error();
            continue;
        }
        // Looked at again now that it is held: an export may have finished a backup under this
        // name since it was listed.
        if (!held.isAt(path) || !unfinished()) continue;
        if (::unlink(QFile::encodeName(path).constData()) == 0)
            writeLine(stdout, QStringLiteral("Removed unfinished backup file ") + path);
        else
            writeLine(stdout, QStringLiteral("Could not remove unfinished backup file ") + path +
                                  QStringLiteral(": ") + errorText(errno));
    }
    if (unlockable > 0)
        writeLine(stdout, QStringLiteral("Kept %1 unfinished backup file%2 in %3: they cannot be "
                                         "locked there, so a running export cannot be told from "
                                         "a killed one (%4)")
                              .arg(QString::number(unlockable),
                                   unlockable == 1 ? QString() : QStringLiteral("s"), folder,
                                   errorText(whyUnlockable)));
}

}  // namespace quillo
