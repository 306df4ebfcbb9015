#include "core/backup/app_instance_lock.h"

#include "core/domain/errors.h"
#include "core/platform/private_folder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace quillo {

std::unique_ptr<AppInstanceLock> AppInstanceLock::acquire(const QString& folder) {
    createPrivateFolder(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    const QByteArray native = QFile::encodeName(path);
    // Close-on-exec: a child such as the customer display must not inherit the open file, or
    // the lock would outlive this process.
    int fd;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw StateError(QStringLiteral("Cannot open the instance lock file %1: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        throw StateError(QStringLiteral(
            "Another QUILLO instance is using this store. Close it before reopening the app."));
    }
    return std::unique_ptr<AppInstanceLock>(new AppInstanceLock(path, fd));
}

AppInstanceLock::AppInstanceLock(QString path, int fd) : path_(std::move(path)), fd_(fd) {}

AppInstanceLock::~AppInstanceLock() {
    close();
}

void AppInstanceLock::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace quillo
