/*
 * Puts together the per-user temporary folder path under the XDG cache base and has
 * createPrivateFolder make it. It then checks the path itself before narrowing it to 0700 and
 * returning it.
 */
#include "core/platform/private_temporary_folder.h"

#include "core/domain/errors.h"
#include "core/platform/private_folder.h"
#include "core/platform/user_folders.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace quillo {

QString privateTemporaryFolder() {
    const QString path =
        applicationFolderIn(xdgBaseFolder("XDG_CACHE_HOME", QStringLiteral(".cache"))) +
        QStringLiteral("/temporary");
    createPrivateFolder(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // lstat, not stat: a link at the path is seen as a link and refused, never followed. Another
    // user's folder is refused too.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        throw StateError(
            QStringLiteral("The temporary folder %1 is not a folder of this user.").arg(path));
    }
    // The chmod runs only when the mode differs from 0700, so an already private folder is not
    // touched.
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        throw StateError(QStringLiteral("Cannot make the temporary folder %1 private: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return path;
}

}  // namespace quillo
