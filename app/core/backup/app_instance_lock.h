#pragma once

#include "core/platform/locked_file.h"

#include <QString>

#include <memory>

namespace quillo {

// Makes sure that one process at a time uses an application-support folder. It holds
// `.quillo-instance.lock` open with an exclusive flock for as long as the process runs; the file
// is never written. The operating system drops the lock when the process ends, however it ends.
class AppInstanceLock {
public:
    static constexpr const char* kFileName = ".quillo-instance.lock";

    // Creates the folder with its parents, opens the lock file for appending (created when
    // missing, never truncated) and locks it without waiting. Throws StateError "Another QUILLO
    // instance is using this store. Close it before reopening the app." when another open file
    // holds the lock, and a StateError naming the file when it cannot be opened at all.
    static std::unique_ptr<AppInstanceLock> acquire(const QString& folder);

    ~AppInstanceLock();
    AppInstanceLock(const AppInstanceLock&) = delete;
    AppInstanceLock& operator=(const AppInstanceLock&) = delete;

    QString path() const { return path_; }
    bool isHeld() const { return file_.isLocked(); }
    // Closes the file, which releases the lock. Closing twice does nothing.
    void close();

private:
    AppInstanceLock(QString path, LockedFile file);

    QString path_;
    LockedFile file_;
};

}  // namespace quillo
