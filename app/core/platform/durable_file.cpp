/*
 * Writes a file so that a crash leaves either the old content or the new. The bytes go to a 0600
 * sibling and are flushed with fsync. The sibling is renamed over the target, and then the folder
 * is synced; syncToDisk also works on folders. Every failure becomes a StateError naming the file
 * and the system's error text.
 */
#include "core/platform/durable_file.h"

#include "core/domain/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillo {

namespace {

[[noreturn]] void failWrite(const QString& path, int error) {
    throw StateError(
        QStringLiteral("Could not write %1: %2")
            .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
}

}  // namespace

void syncToDisk(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) failWrite(path, errno);
    if (::fsync(fd) != 0) {
        // errno is read before close, which may change it.
        const int error = errno;
        ::close(fd);
        failWrite(path, error);
    }
    ::close(fd);
}

void writeFileDurably(const QString& path, const QByteArray& bytes) {
    const QString temporary = path + QStringLiteral(".tmp");
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // The owner's alone from the first byte, whatever the umask; a sibling left by a crash keeps
    // its old mode through the open, so it is narrowed before anything is written.
    const int fd =
        ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) failWrite(path, errno);
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    struct stat info {};
    // Only the first error is kept; later steps are skipped, but the descriptor is still closed.
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    if (error == 0 && (info.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0) error = errno;
    // This loops because write may store fewer bytes than asked or be interrupted; on EINTR the
    // same remainder is tried again.
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        data += written;
        left -= written;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 &&
        std::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    // The temporary is removed so that a failed write leaves only the old file.
    if (error != 0) {
        ::unlink(temporaryName.constData());
        failWrite(path, error);
    }
    // This runs after the rename, so its failure throws while the new content is already in place.
    syncToDisk(QFileInfo(path).absolutePath());
}

}  // namespace quillo
