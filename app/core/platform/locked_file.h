#pragma once

#include <QString>

#include <sys/types.h>

namespace quillo {

// A file held open with an exclusive advisory lock (flock), taken without waiting. The lock
// belongs to this open file, not to the process: another open of the same file, in this process
// or in another, cannot take it until this one is closed, and the operating system drops it when
// the process ends, however it ends. Advisory: it keeps out only those who ask for it.
class LockedFile {
public:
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
    // Another open file holds the lock.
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
