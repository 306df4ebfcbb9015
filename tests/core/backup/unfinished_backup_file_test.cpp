/*
 * Tests UnfinishedBackupFile in two ways. removeAbandoned must delete leftover export files in a
 * folder but keep any whose lock another export still holds. moveOverTarget must never hand a
 * backup over at a name that a concurrent clean-up will remove, and never overwrite a file it did
 * not create. Each case runs once for every entry of kLockingFileSystems, with LockCallInPlace
 * putting that file system's lock call in place. The second test wraps the lock call to act out
 * another till's clean-up at the moment the export locks its target.
 */
#include "core/backup/unfinished_backup_file.h"
#include "core/platform/locked_file.h"

#include "backup_fixture.h"
#include "lock_calls.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

using namespace quillo;
using namespace quillo::test;

namespace {

QStringList entriesOf(const QString& folder) {
    // Hidden entries are listed too, so dot-prefixed temporary files count, sorted by name.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Compares device and inode of the open descriptor with lstat of the name. This tells whether a
// lock call concerns the target itself and not some other file.
bool sameFile(int descriptor, const QString& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 &&
           ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

// On every file system whose locks reach the other tills, a network drive's included, a killed
// export's files go, and the files of an export still running stay as they are.
TEST(UnfinishedBackupFileTest, AKilledExportsFilesGoAndThoseOfARunningExportStay) {
    for (const LockingFileSystem& fileSystem : kLockingFileSystems) {
        SCOPED_TRACE(fileSystem.name);
        const LockCallInPlace locking(fileSystem.lock);
        TempFolder folder;
        const QString killed =
            folder.file(QStringLiteral(".quillo-0b7c2a4e-9d1f-4e7a-8c3b-5f6a7d8e9f01.tmp"));
        writeFile(killed, "cut short");
        const QString killedAutomatic = folder.file(QStringLiteral("auto-1.vornbackup"));
        // The predicate passed below marks auto- names as automatic backups, so an empty automatic
        // file from a killed export is also removed.
        writeFile(killedAutomatic, {});
        const QString running =
            folder.file(QStringLiteral(".quillo-2d9e4c6a-1f3b-4a9c-8e5d-7b8c9d0e1f23.tmp"));
        const QString runningAutomatic = folder.file(QStringLiteral("auto-2.vornbackup"));
        std::vector<LockedFile> held;
        for (const QString& path : {running, runningAutomatic}) {
            // Each file is created exclusively and stays locked through held until the loop body
            // ends, so removeAbandoned sees those two as still being written.
            held.emplace_back(path, O_WRONLY | O_CREAT | O_EXCL);
            ASSERT_TRUE(held.back().isLocked()) << path.toStdString();
            writeFile(path, "half written");
        }

        testing::internal::CaptureStdout();
        UnfinishedBackupFile::removeAbandoned(folder.path(), [](const QString& path) {
            return QFileInfo(path).fileName().startsWith(QStringLiteral("auto-"));
        });
        // removeAbandoned reports each decision as one line on standard output.
        const QString said = QString::fromStdString(testing::internal::GetCapturedStdout());

        for (const QString& path : {killed, killedAutomatic}) {
            EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
            EXPECT_TRUE(said.contains("Removed unfinished backup file " + path + '\n'))
                << said.toStdString();
        }
        for (const QString& path : {running, runningAutomatic}) {
            EXPECT_EQ(readAll(path), "half written") << path.toStdString();
            EXPECT_TRUE(said.contains("Kept unfinished backup file " + path +
                                      ": another export is still writing it\n"))
                << said.toStdString();
        }
        // Four lines, one per file, so removeAbandoned reports nothing else.
        EXPECT_EQ(said.count('\n'), 4) << said.toStdString();
    }
}

// Another till's start-up clean-up may take the export's empty target for an unfinished
// automatic backup in the moment between its creation and its lock. That clean-up, holding the
// lock, removes the name; the move must never put the backup, nor run over another file, where
// that removal can reach it.
TEST(UnfinishedBackupFileTest, AMoveThatLosesTheTargetToAClearingTillHandsNothingOver) {
    struct Race {
        const char* clearing;
        // What the clearing till does with the export's empty target before the export's lock.
        std::function<void(std::optional<LockedFile>& clearer, const QString& target)> before;
        QString failure;
        QStringList left;
    };
    const Race races[] = {
        {"holds the lock and removes the file after the move",
         [](std::optional<LockedFile>& clearer, const QString& target) {
             // The lock is taken into the test's optional, so it is still held when the export's
             // own lock call goes ahead.
             clearer.emplace(target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
             ASSERT_TRUE(clearer->isLocked());
             // The clearing till still finds its file at the name, so its last step after the move
             // is to remove that name.
             ASSERT_TRUE(clearer->isAt(target));  // so it will remove the name
         },
         QStringLiteral("Bad state: Could not save a.vornbackup: Device or resource busy"),
         {}},
        {"has removed the file and let go",
         [](std::optional<LockedFile>&, const QString& target) {
             LockedFile clearer(target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
             ASSERT_TRUE(clearer.isLocked());
             ASSERT_TRUE(QFile::remove(target));
         },
         {},
         {"a.vornbackup"}},
        {"has removed the file, and another export has created the name since",
         [](std::optional<LockedFile>&, const QString& target) {
             {
                 LockedFile clearer(target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
                 ASSERT_TRUE(clearer.isLocked());
                 ASSERT_TRUE(QFile::remove(target));
             }
             writeFile(target, "theirs");
         },
         QStringLiteral("Bad state: That file already exists. Choose a new backup filename; "
                        "existing files are never overwritten."),
         {"a.vornbackup"}},
    };
    for (const LockingFileSystem& fileSystem : kLockingFileSystems) {
        for (const Race& race : races) {
            SCOPED_TRACE(std::string(fileSystem.name) + ", the clearing till " + race.clearing);
            TempFolder folder;
            const QString target = folder.file(QStringLiteral("a.vornbackup"));
            std::optional<LockedFile> clearer;
            bool raced = false;
            // raced limits the injected race to one, and sameFile limits it to the target's
            // descriptor. Every other lock call goes straight to the file system's lock.
            const LockCallInPlace locking([&](int descriptor) {
                if (!raced && sameFile(descriptor, target)) {
                    raced = true;
                    race.before(clearer, target);
                }
                return fileSystem.lock(descriptor);
            });

            const QString failure = failureOf([&] {
                UnfinishedBackupFile file(target);
                file.write("the backup");
                file.moveOverTarget();
            });
            // The clearing till's last step, decided while it held the empty file.
            if (clearer) QFile::remove(target);
            // Releases the clearing till's lock, if held, before the folder is checked.
            clearer.reset();

            EXPECT_TRUE(raced);
            EXPECT_EQ(failure.toStdString(), race.failure.toStdString());
            // A move that reported success must have left the backup's bytes at the name.
            if (failure.isEmpty()) {
                EXPECT_EQ(readAll(target), "the backup") << "a backup said saved was lost";
            } else if (!race.left.isEmpty()) {
                EXPECT_EQ(readAll(target), "theirs");
            }
            EXPECT_EQ(entriesOf(folder.path()), race.left);
        }
    }
}
