#include "core/platform/support_folder.h"

#include "app_version_info.h"
#include "core/domain/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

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
    // A session without HOME (a service, a stripped environment) still has a passwd entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return QString::fromLocal8Bit(found->pw_dir);
    throw StateError(QStringLiteral("Cannot find the home folder of the current user."));
}

QString dataHome() {
    // Relative values are invalid by the XDG base-directory rules and are ignored.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) return configured;
    return homeFolder() + QStringLiteral("/.local/share");
}

void createFolders(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        const int failure = ::mkdir(native.constData(), 0700) == 0 ? 0 : errno;
        if (failure == 0 || failure == EEXIST) {
            if (QFileInfo(current).isDir()) continue;
            throw StateError(QStringLiteral("Cannot create the application-support folder %1: "
                                            "%2 is not a folder.")
                                 .arg(clean, current));
        }
        throw StateError(QStringLiteral("Cannot create the application-support folder %1: %2")
                             .arg(clean, QString::fromLocal8Bit(std::strerror(failure))));
    }
}

}  // namespace

QString supportFolder(SupportFolderMode mode) {
    const QString path = QDir::cleanPath(
        dataHome() + QLatin1Char('/') + QString::fromUtf8(version_info::kCompanyName) +
        QLatin1Char('/') + QString::fromUtf8(version_info::kProductName));
    if (mode == SupportFolderMode::CreateIfMissing) createFolders(path);
    return path;
}

}  // namespace quillo
