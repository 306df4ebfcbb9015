#include "core/platform/private_temporary_folder.h"

#include "app_version_info.h"
#include "core/domain/errors.h"
#include "core/platform/private_folder.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quillo {

namespace {

QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return QString::fromLocal8Bit(found->pw_dir);
    throw StateError(QStringLiteral("Cannot find the home folder of the current user."));
}

QString cacheHome() {
    const QString configured = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) return configured;
    return homeFolder() + QStringLiteral("/.cache");
}

}  // namespace

QString privateTemporaryFolder() {
    const QString path = QDir::cleanPath(
        cacheHome() + QLatin1Char('/') + QString::fromUtf8(version_info::kCompanyName) +
        QLatin1Char('/') + QString::fromUtf8(version_info::kProductName) +
        QStringLiteral("/temporary"));
    createPrivateFolder(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        throw StateError(
            QStringLiteral("The temporary folder %1 is not a folder of this user.").arg(path));
    }
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        throw StateError(QStringLiteral("Cannot make the temporary folder %1 private: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return path;
}

}  // namespace quillo
