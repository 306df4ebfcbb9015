/*
 * Resolves per-user folders: home from HOME or the passwd entry, an XDG base from its variable or
 * a path under home, and the application folder under a base.
 */
#include "core/platform/user_folders.h"

#include "app_version_info.h"
#include "core/domain/errors.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace quillo {

QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    // A fixed 16 KiB buffer for the passwd strings; if getpwuid_r fails with it or finds no entry,
    // the lookup throws.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return QString::fromLocal8Bit(found->pw_dir);
    throw StateError(QStringLiteral("Cannot find the home folder of the current user."));
}

QString xdgBaseFolder(const char* variable, const QString& underHome) {
    const QString configured = qEnvironmentVariable(variable);
    // An empty or relative value falls back to the home path.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) return configured;
    return homeFolder() + QLatin1Char('/') + underHome;
}

QString applicationFolderIn(const QString& base) {
    return QDir::cleanPath(base + QLatin1Char('/') + QString::fromUtf8(version_info::kCompanyName) +
                           QLatin1Char('/') + QString::fromUtf8(version_info::kProductName));
}

}  // namespace quillo
