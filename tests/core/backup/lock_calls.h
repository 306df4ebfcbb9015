#pragma once

#include "core/platform/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <cerrno>
#include <utility>

namespace quillo::test {

// Locks as an NFS client carries out flock(2): a write lock on the whole file's byte range, here
// of the open file description, as flock's is. A file opened only for reading cannot take it. A
// conflict comes back as fcntl(2) says it: EAGAIN, or EACCES where a system chooses that.
inline int byteRangeLock(int descriptor) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0 ? 0 : errno;
}

// Locks as Linux's SMB client carries out flock(2): the server's byte-range lock on the whole
// file, whose refusal ("lock not granted", "file lock conflict") the client reports as EACCES.
inline int smbLock(int descriptor) {
    const int error = byteRangeLock(descriptor);
    return error == EAGAIN ? EACCES : error;
}

inline int localLock(int descriptor) {
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

// The file systems whose locks reach every till that shares a folder.
struct LockingFileSystem {
    const char* name;
    int (*lock)(int descriptor);
};
inline constexpr LockingFileSystem kLockingFileSystems[] = {
    {"a local file system", localLock},
    {"a network file system", byteRangeLock},
    {"a Windows share", smbLock},
};

// The file systems that take no lock: a killed export's leftover cannot be told there from a file
// another export is still writing. An SMB server that grants no byte-range lock refuses every one
// as a conflict.
struct LocklessFileSystem {
    const char* name;
    int error;
    const char* why;
};
inline constexpr LocklessFileSystem kLocklessFileSystems[] = {
    {"a file system without locks", ENOLCK, "No locks available"},
    {"a file system that cannot lock", EOPNOTSUPP, "Operation not supported"},
    {"a share that refuses every lock", EACCES, "Permission denied"},
};

// Puts a lock call in place for the whole process while it lives.
class LockCallInPlace {
public:
    explicit LockCallInPlace(LockedFile::LockCall call)
        : previous_(LockedFile::replaceLockCall(std::move(call))) {}
    ~LockCallInPlace() { LockedFile::replaceLockCall(std::move(previous_)); }
    LockCallInPlace(const LockCallInPlace&) = delete;
    LockCallInPlace& operator=(const LockCallInPlace&) = delete;

private:
    LockedFile::LockCall previous_;
};

}  // namespace quillo::test
