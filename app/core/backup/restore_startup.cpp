#include "core/backup/restore_startup.h"

#include "core/domain/errors.h"
#include "core/domain/id_generator.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillo {

namespace {

// Present as anything at all, a dangling link included.
bool entryExists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

std::optional<QString> RestoreStartup::apply(const QString& /*supportFolder*/) {
    return std::nullopt;
}

void RestoreStartup::cancelUnapplied(const QString& supportFolder) {
    const QDir folder(supportFolder);
    if (entryExists(folder.filePath(QString::fromLatin1(kJournalFile))))
        throw StateError(QStringLiteral("Recovery must finish before cancelling a restore."));
    const QString pending = folder.filePath(QString::fromLatin1(kPendingRestoreFile));
    if (!entryExists(pending)) return;
    const QString target = folder.filePath(QStringLiteral("cancelled-restore-") + newUuidV4() +
                                           QStringLiteral(".json"));
    if (std::rename(QFile::encodeName(pending).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        throw StateError(QStringLiteral("Cannot set the pending restore aside: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
}

}  // namespace quillo
