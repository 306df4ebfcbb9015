#pragma once

#include <QString>

#include <sys/types.h>

#include <functional>

namespace quillo {

// A file held open with an exclusive advisory lock (flock), taken without waiting. The lock
// belongs to this open file, not to the process: another open of the same file, in this process
// or in another, cannot take it until this one is closed, and the operating system drops it when
// the process ends, however it ends. Advisory: it keeps out only those who ask for it.
//
// Where a network file system carries the lock out as a byte-range write lock (NFS, SMB since
// Linux 5.5), it is refused on a file not opened for writing: open for writing what is to be
// locked.
class LockedFile {
public:
    // Takes the exclusive lock on an open file without waiting: 0 when taken, else why not (an
    // errno value; EWOULDBLOCK, EAGAIN or EACCES when another open file holds it).
    using LockCall = std::function<int(int descriptor)>;
    // Puts `call` in place of flock(2) for the whole process and returns the call it replaced, so
    // that a test can lock as a network file system does. Nothing in the till sets it.
    static LockCall replaceLockCall(LockCall call);

    LockedFile() = default;
    // Opens `path` with the open(2) `flags` (close-on-exec added, so that a child process cannot
    // keep the lock alive; `mode` for a file the open creates) and tries to lock it. The file
    // stays open when only the lock was refused.
    LockedFile(const QString& path, int flags, mode_t mode = 0600);
    ~LockedFile();
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool isLocked() const { return locked_; }
    // Another open file holds the lock: the lock call refused it with EWOULDBLOCK, EAGAIN or
    // EACCES. Any other refusal means no lock can be taken on this file system.
    bool isLockedElsewhere() const;
    // Why it is not open, or open but not locked (an errno value); 0 when locked.
    int error() const { return error_; }
    int descriptor() const { return fd_; }
    // Whether `path` still names this very file, links not followed: not when it was removed, or
    // another file was moved or created there since.
    bool isAt(const QString& path) const;
    // Closes the file, which releases the lock. Closing twice does nothing.
    void close();

private:
    int fd_ = -1;
    bool locked_ = false;
    int error_ = 0;
};

}  // namespace quillo
