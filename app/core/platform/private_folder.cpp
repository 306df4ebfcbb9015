/*
 * Narrows the permissions of the user's own files and folders to the owner bits, and creates
 * folders private to their owner one path component at a time. Failures of the narrowing come back
 * as errno values; folder creation throws StateError.
 */
#include "core/platform/private_folder.h"

#include "core/domain/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace quillo {

namespace {

int restrictOwn(const QString& path, mode_t type) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // Nothing is changed, and 0 is returned, when the entry is missing, of another type (a
    // symbolic link included), owned by someone else, or already closed to group and others.
    if (::lstat(native.constData(), &info) != 0 || (info.st_mode & S_IFMT) != type ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) == 0)
        return 0;
    // Keeps only the owner bits: 0755 becomes 0700, and a 0644 file becomes 0600.
    if (::chmod(native.constData(), info.st_mode & 0700) != 0) return errno;
    return 0;
}

}  // namespace

int restrictOwnFolder(const QString& path) {
    return restrictOwn(path, S_IFDIR);
}

int restrictOwnFile(const QString& path) {
    return restrictOwn(path, S_IFREG);
}

void createPrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // An existing folder is only narrowed; its parents are left alone.
    if (QFileInfo(clean).isDir()) {
        if (const int failure = restrictOwnFolder(clean); failure != 0)
            throw StateError(QStringLiteral("Cannot make the folder %1 private: %2")
                                 .arg(clean, QString::fromLocal8Bit(std::strerror(failure))));
        return;
    }
    QString current;
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) == 0) {
            // mkdir applies the umask; a permissive umask must not widen a private folder.
            ::chmod(native.constData(), 0700);
            continue;
        }
        const int failure = errno;
        // Existing parents, such as the home folder, are walked through unchanged.
        if (failure == EEXIST && QFileInfo(current).isDir()) continue;
        if (failure == EEXIST)
            throw StateError(QStringLiteral("Cannot create the folder %1: %2 is not a folder.")
                                 .arg(clean, current));
        throw StateError(QStringLiteral("Cannot create the folder %1: %2")
                             .arg(clean, QString::fromLocal8Bit(std::strerror(failure))));
    }
}

}  // namespace quillo
