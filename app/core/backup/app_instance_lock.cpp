/*
 * Takes the single-instance lock with acquire, which creates the folder, opens and locks the file,
 * and hands the open LockedFile to the object; the lock lasts until close or destruction.
 */
#include "core/backup/app_instance_lock.h"

#include "core/domain/errors.h"
#include "core/platform/private_folder.h"

#include <QDir>

#include <fcntl.h>
#include <cstring>
#include <utility>

namespace quillo {

std::unique_ptr<AppInstanceLock> AppInstanceLock::acquire(const QString& folder) {
    createPrivateFolder(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    // Never truncated nor written: an older version's file stays as it was.
    LockedFile file(path, O_WRONLY | O_APPEND | O_CREAT);
    // An open failure gets its own message with the system error text, separate from the case
    // where the lock is taken.
    if (!file.isOpen()) {
        throw StateError(QStringLiteral("Cannot open the instance lock file %1: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(file.error()))));
    }
    // The file opened but is not locked, so another open file holds the lock; acquire does not
    // wait for it.
    if (!file.isLocked()) {
        throw StateError(QStringLiteral(
            "Another QUILLO instance is using this store. Close it before reopening the app."));
    }
    // The constructor is private, so the pointer is built with new inside the class.
    return std::unique_ptr<AppInstanceLock>(new AppInstanceLock(path, std::move(file)));
}

AppInstanceLock::AppInstanceLock(QString path, LockedFile file)
    : path_(std::move(path)), file_(std::move(file)) {}

AppInstanceLock::~AppInstanceLock() = default;

void AppInstanceLock::close() {
    file_.close();
}

}  // namespace quillo
