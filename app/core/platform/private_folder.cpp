#include "core/platform/private_folder.h"

#include "core/domain/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace quillo {

void createPrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir()) return;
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
        if (failure == EEXIST && QFileInfo(current).isDir()) continue;
        if (failure == EEXIST)
            throw StateError(QStringLiteral("Cannot create the folder %1: %2 is not a folder.")
                                 .arg(clean, current));
        throw StateError(QStringLiteral("Cannot create the folder %1: %2")
                             .arg(clean, QString::fromLocal8Bit(std::strerror(failure))));
    }
}

}  // namespace quillo
