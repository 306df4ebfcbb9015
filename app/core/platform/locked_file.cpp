#include "core/platform/locked_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace quillo {

LockedFile::LockedFile(const QString& path, int flags, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    do {
        fd_ = ::open(native.constData(), flags | O_CLOEXEC, mode);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    locked_ = result == 0;
    error_ = locked_ ? 0 : errno;
}

LockedFile::~LockedFile() {
    close();
}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      locked_(std::exchange(other.locked_, false)),
      error_(std::exchange(other.error_, 0)) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        locked_ = std::exchange(other.locked_, false);
        error_ = std::exchange(other.error_, 0);
    }
    return *this;
}

bool LockedFile::isLockedElsewhere() const {
    return isOpen() && !locked_ && error_ == EWOULDBLOCK;
}

bool LockedFile::isAt(const QString& path) const {
    struct stat held {};
    struct stat named {};
    return isOpen() && ::fstat(fd_, &held) == 0 &&
           ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void LockedFile::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    locked_ = false;
}

}  // namespace quillo
