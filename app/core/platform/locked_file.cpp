/*
 * Opens a file and locks it with a process-wide lock call that defaults to a non-blocking
 * exclusive flock, recording the errno of whichever step failed. Moves hand over the descriptor,
 * lock state and error, leaving the source closed.
 */
#include "core/platform/locked_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace quillo {

namespace {

int lockWithFlock(int descriptor) {
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // Returns 0 when locked, else the errno, e.g. EWOULDBLOCK while another open file holds the
    // lock.
    return result == 0 ? 0 : errno;
}

LockedFile::LockCall& lockCall() {
    // Built on first use; replaceLockCall swaps it through this reference.
    static LockedFile::LockCall call = lockWithFlock;
    return call;
}

}  // namespace

LockedFile::LockCall LockedFile::replaceLockCall(LockCall call) {
    // An empty call restores flock.
    return std::exchange(lockCall(), call ? std::move(call) : LockCall(lockWithFlock));
}

LockedFile::LockedFile(const QString& path, int flags, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    do {
        fd_ = ::open(native.constData(), flags | O_CLOEXEC, mode);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // The descriptor is kept even when the lock fails, so that isLockedElsewhere and error can
    // report why.
    error_ = lockCall()(fd_);
    locked_ = error_ == 0;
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
        // Closing first releases this object's own lock before it takes the other's.
        close();
        fd_ = std::exchange(other.fd_, -1);
        locked_ = std::exchange(other.locked_, false);
        error_ = std::exchange(other.error_, 0);
    }
    return *this;
}

bool LockedFile::isLockedElsewhere() const {
    // flock(2) says EWOULDBLOCK; fcntl(2) locks say EAGAIN or EACCES, and Linux's SMB client
    // reports the server's refusal as EACCES. EAGAIN is EWOULDBLOCK here, but not by POSIX.
    return isOpen() && !locked_ && (error_ == EWOULDBLOCK || error_ == EAGAIN || error_ == EACCES);
}

bool LockedFile::isAt(const QString& path) const {
    struct stat held {};
    struct stat named {};
    // The same device and inode mean the same file, whatever its name.
    return isOpen() && ::fstat(fd_, &held) == 0 &&
           ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// error_ is left as it was.
void LockedFile::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    locked_ = false;
}

}  // namespace quillo
