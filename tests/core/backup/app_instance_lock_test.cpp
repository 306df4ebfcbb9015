/*
 * Tests AppInstanceLock against the real file system and the flock command-line tool. The lock
 * creates owner-only folders and an empty lock file, and never rewrites an existing file. It
 * refuses a second holder with a StateError carrying a fixed message and frees the file on close.
 * Child processes do not inherit it, and a folder that cannot be created is reported as a
 * StateError.
 */
#include "core/backup/app_instance_lock.h"
#include "core/domain/errors.h"

#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quillo;
using namespace quillo::test;

namespace {

const QString kLockedMessage = QStringLiteral(
    "Another QUILLO instance is using this store. Close it before reopening the app.");

// What `flock -n` from a shell sees: 0 when it could take the lock, 1 when it is held.
int shellFlock(const QString& path) {
    // -1 marks a tool that did not finish within ten seconds, kept apart from flock's own exit
    // codes.
    QProcess flock;
    flock.start(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")});
    if (!flock.waitForFinished(10000)) return -1;
    return flock.exitCode();
}

int modeOf(const QString& path) {
    // Masking with 0777 keeps only the permission bits, so 0700 means read, write and execute for
    // the owner alone.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 0777);
}

}  // namespace

TEST(AppInstanceLockTest, CreatesThePrivateFolderAndAnEmptyLockFile) {
    TempFolder temp;
    // A nested path with a space in it. Both levels are checked afterwards, so acquire must create
    // the missing parent with the same mode.
    const QString folder = temp.file(QStringLiteral("Quillo Retail/quillo_desktop"));
    auto lock = AppInstanceLock::acquire(folder);

    const QFileInfo file(QDir(folder).filePath(QStringLiteral(".quillo-instance.lock")));
    EXPECT_EQ(lock->path(), file.filePath());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(temp.file(QStringLiteral("Quillo Retail"))), 0700);
}

TEST(AppInstanceLockTest, ASecondHolderIsRefusedUntilTheFirstCloses) {
    TempFolder temp;
    auto first = AppInstanceLock::acquire(temp.path());
    // flock from a separate process exits 1, so the lock is visible outside this process.
    EXPECT_EQ(shellFlock(first->path()), 1);

    try {
        AppInstanceLock::acquire(temp.path());
        FAIL() << "a second lock on the same folder was granted";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), kLockedMessage);
        EXPECT_EQ(error.displayText(), QStringLiteral("Bad state: ") + kLockedMessage);
    }

    first->close();
    // The second close must be harmless and must leave the lock released.
    first->close();
    EXPECT_FALSE(first->isHeld());
    EXPECT_EQ(shellFlock(first->path()), 0);
    auto second = AppInstanceLock::acquire(temp.path());
    EXPECT_TRUE(second->isHeld());
}

TEST(AppInstanceLockTest, NeverTruncatesNorWritesTheFile) {
    TempFolder temp;
    const QString path = temp.file(QStringLiteral(".quillo-instance.lock"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by an older version");
    }
    auto lock = AppInstanceLock::acquire(temp.path());
    // Resetting the pointer releases the lock through destruction before the contents are read
    // back.
    lock.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("left by an older version"));
}

TEST(AppInstanceLockTest, AChildProcessDoesNotKeepTheLockAlive) {
    TempFolder temp;
    auto lock = AppInstanceLock::acquire(temp.path());
    // The till starts itself again as the customer display; that process must not inherit the
    // lock file, or the lock would outlive the till.
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Closed while the child still runs. If the child had inherited the descriptor, its copy would
    // keep the lock held and flock would return 1.
    lock->close();
    EXPECT_EQ(shellFlock(lock->path()), 0);
    child.kill();
    child.waitForFinished(10000);
}

TEST(AppInstanceLockTest, AFolderThatCannotBeMadeIsAStateError) {
    TempFolder temp;
    // A plain file named taken means taken/store can never be created as a folder.
    QFile blocker(temp.file(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(AppInstanceLock::acquire(temp.file(QStringLiteral("taken/store"))), StateError);
}
