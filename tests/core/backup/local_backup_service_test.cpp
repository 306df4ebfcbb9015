/*
 * Checks LocalBackupService's export and restore staging against the rules for files, locks and
 * sync. The fixture pairs a TestStore holding one product with a BackupMaintenance lock. The
 * service's hooks are replaced to count or steer each step: pauseSync and resumeSync count the
 * pauses around each operation, authorize counts or refuses staff checks, and beforeMove runs code
 * between writing the temporary file and moving it onto the target. Each test then checks what was
 * left in the output and support folders, and how the lock and counters ended.
 */
#include "core/backup/local_backup_service.h"
#include "core/backup/restore_startup.h"

#include "attribute_watch.h"
#include "backup_fixture.h"
#include "lock_calls.h"
#include "support/await.h"
#include "support/private_system_temp.h"
#include "support/temp_folder.h"
#include "support/test_store.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace quillo;
using namespace quillo::test;

namespace {

// The shared start of every lock refusal; each test appends either the "Please wait." or the
// "Restart the app." ending.
const QString kLocked = QStringLiteral("Bad state: Store data is locked for backup/restore. ");

QCoro::Task<> count(int* counter) {
    ++*counter;
    co_return;
}

// The co_return makes this a coroutine, so the StateError reaches whoever awaits the task rather
// than the code that builds it.
QCoro::Task<> countAndRefuse(int* counter) {
    ++*counter;
    throw StateError(QStringLiteral("Access denied."));
    co_return;
}

// Used as pauseSync, it holds an export suspended, lock taken, until the promise behind the future
// finishes.
QCoro::Task<> waitFor(QFuture<void> released) {
    co_await released;
}

// Wraps a synchronous action as a task, so a beforeMove hook can disturb the files just before the
// move.
QCoro::Task<> doing(std::function<void()> act) {
    act();
    co_return;
}

// Runs a second service's export to its end inside the first one's beforeMove hook and stores its
// summary.
QCoro::Task<> exportToEnd(LocalBackupService* service, QString target, BackupSummary* summary) {
    QCoro::Task<BackupSummary> exporting = service->exportBackup(std::move(target));
    *summary = co_await std::move(exporting);
}

// Awaits the task and returns "" on success, else the display text of what it threw.
template <typename T>
QString failureOfTask(QCoro::Task<T> task) {
    return failureOf([&] { await(std::move(task)); });
}

class LocalBackupServiceTest : public ::testing::Test {
protected:
    // One product with no picture, so every summary reports products 1 and no picture file is
    // needed.
    void SetUp() override {
        store_.sync([](Conn& c) { insertProduct(c, QStringLiteral("p1"), std::nullopt); });
        service_.pauseSync = [this] { return count(&pauses_); };
        service_.resumeSync = [this] { ++resumes_; };
    }
    QString out(const QString& name) const { return out_.file(name); }
    QStringList outEntries() const {
        return QDir(out_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Where the next start's pruning finds the snapshot of an export that was killed.
    QStringList snapshotFolders() const {
        return QDir(support()).entryList({QStringLiteral("export-snapshot-*")}, QDir::Dirs);
    }
    void refuseAuthorization() {
        service_.authorize = [this] { return countAndRefuse(&authorizations_); };
    }
    QString support() const { return store_.folder(); }
    QString pendingFile() const { return QDir(support()).filePath("pending_restore.json"); }

    // Snapshot folders go to the system temporary folder; a private one per test keeps the
    // folder checks below free of other test processes running at the same time.
    PrivateSystemTemp systemTemp_;
    TestStore store_;
    TempFolder out_;
    BackupMaintenance maintenance_;
    // The folder provider returns an already-finished future holding the store's folder.
    LocalBackupService service_{
        store_.db(), maintenance_,
        [folder = store_.folder()] { return QtFuture::makeReadyFuture(folder); }, kConfigReader};
    int pauses_ = 0;
    int resumes_ = 0;
    int authorizations_ = 0;
};

// authorize is called twice; the second call overwrites foldersDuring, so the size check sees the
// folders as they stand just before the write.
TEST_F(LocalBackupServiceTest, ExportWritesAVerifiedFileAndLeavesNothingElse) {
    int authorizations = 0;
    QStringList foldersDuring;
    service_.authorize = [&] {
        foldersDuring = snapshotFolders();
        return count(&authorizations);
    };
    const QStringList foldersBefore = snapshotFolders();
    const BackupSummary summary = await(service_.exportBackup(out("X.VORNBACKUP")));
    EXPECT_EQ(foldersDuring.size(), 1) << "the snapshot is taken in the support folder";

    EXPECT_EQ(summary.products, 1);
    // The digest in the summary is the SHA-256 of the written file's bytes.
    EXPECT_EQ(summary.digest, sha256Of(readAll(out("X.VORNBACKUP"))));
    EXPECT_EQ(BackupCodec::inspectFile(out("X.VORNBACKUP"), kConfigReader).summary, summary);
    EXPECT_EQ(outEntries(), QStringList{"X.VORNBACKUP"});
    EXPECT_EQ(snapshotFolders(), foldersBefore);
    EXPECT_EQ(authorizations, 2);  // before the lock and again before the write
    EXPECT_EQ(pauses_, 1);
    EXPECT_EQ(resumes_, 1);
    EXPECT_FALSE(maintenance_.busy());
}

// A wrong extension and a trailing .tmp are refused by name; an empty file and a dangling link
// both count as taken, though the link's target does not exist.
TEST_F(LocalBackupServiceTest, RefusedTargetsAreNeverTouched) {
    writeFile(out("empty.vornbackup"), QByteArray());
    writeFile(out("taken.zip"), "keep");
    ASSERT_EQ(::symlink(QFile::encodeName(out("nowhere")).constData(),
                        QFile::encodeName(out("dangling.vornbackup")).constData()),
              0);
    const QString exists = QStringLiteral(
        "Bad state: That file already exists. Choose a new backup filename; existing files are "
        "never overwritten.");
    const struct {
        const char* name;
        QString failure;
    } cases[] = {
        {"taken.zip", QStringLiteral("Invalid argument(s): Choose a .vornbackup filename.")},
        {"new.vornbackup.tmp",
         QStringLiteral("Invalid argument(s): Choose a .vornbackup filename.")},
        {"empty.vornbackup", exists},
        {"dangling.vornbackup", exists},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOfTask(service_.exportBackup(out(c.name))), c.failure) << c.name;
        EXPECT_FALSE(maintenance_.busy());
    }
    EXPECT_EQ(readAll(out("taken.zip")), "keep");
    EXPECT_EQ(readAll(out("empty.vornbackup")), QByteArray());
    EXPECT_TRUE(QFileInfo(out("dangling.vornbackup")).isSymLink());
    // The two files and the link, with nothing added.
    EXPECT_EQ(outEntries().size(), 3);
    // Whatever pause happened was matched by a resume.
    EXPECT_EQ(resumes_, pauses_);
}

// Authorization is refused before the lock is taken, so sync is never paused.
TEST_F(LocalBackupServiceTest, ARefusedStaffMemberLocksAndWritesNothing) {
    refuseAuthorization();
    EXPECT_EQ(failureOfTask(service_.exportBackup(out("a.vornbackup"))),
              "Bad state: Access denied.");
    EXPECT_EQ(pauses_, 0);
    EXPECT_EQ(resumes_, 0);
    EXPECT_TRUE(outEntries().isEmpty());
}

// The first export is left unawaited; it already holds the lock when the second is asked for.
TEST_F(LocalBackupServiceTest, ASecondExportIsRefusedWhileTheFirstRuns) {
    auto first = service_.exportBackup(out("a.vornbackup"));
    ASSERT_TRUE(maintenance_.busy());
    EXPECT_EQ(failureOfTask(service_.exportBackup(out("b.vornbackup"))), kLocked + "Please wait.");
    EXPECT_EQ(resumes_, 0);
    await(std::move(first));
    EXPECT_EQ(resumes_, 1);
    EXPECT_EQ(outEntries(), QStringList{"a.vornbackup"});
}

// p2 names a picture file that does not exist, so packing fails after the pause; the snapshot and
// any partial output must be gone and sync resumed.
TEST_F(LocalBackupServiceTest, AFailedExportLeavesNoFileAndReleasesTheLock) {
    store_.sync([this](Conn& c) {
        insertProduct(c, QStringLiteral("p2"), QDir(support()).filePath("product_images/gone.png"));
    });
    const QStringList foldersBefore = snapshotFolders();
    const QString failure = failureOfTask(service_.exportBackup(out("a.vornbackup")));
    EXPECT_TRUE(failure.contains("A product picture is missing")) << failure.toStdString();
    EXPECT_TRUE(outEntries().isEmpty());
    EXPECT_EQ(snapshotFolders(), foldersBefore);
    EXPECT_FALSE(maintenance_.busy());
    EXPECT_EQ(resumes_, 1);
}

// The authorize hook would refuse and count, so a zero count proves it was never called.
TEST_F(LocalBackupServiceTest, AnUnattendedExportAsksNoStaffMember) {
    refuseAuthorization();
    const BackupSummary summary = await(service_.exportUnattended(out("auto.vornbackup")));
    EXPECT_EQ(summary.products, 1);
    EXPECT_EQ(authorizations_, 0);
    EXPECT_EQ(resumes_, 1);
}

// pauseSync now waits on the gate, keeping the later export locked while the earlier file is
// inspected; the gate is finished before awaiting it.
TEST_F(LocalBackupServiceTest, InspectRunsBesideAnExportHoldingTheLock) {
    const BackupSummary earlier = await(service_.exportUnattended(out("earlier.vornbackup")));
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    service_.pauseSync = [gate] { return waitFor(gate->future()); };
    auto exporting = service_.exportBackup(out("later.vornbackup"));
    ASSERT_TRUE(maintenance_.busy());
    EXPECT_EQ(await(service_.inspect(out("earlier.vornbackup"))), earlier);
    gate->finish();
    await(std::move(exporting));
    EXPECT_FALSE(maintenance_.busy());
}

// Sixty-four zeros never match the file's real digest. The incoming copy stays in backups, no
// hand-over is written and the store is unlocked; resumes is 2, one for the export and one for the
// failed staging.
TEST_F(LocalBackupServiceTest, AFileChangedAfterPreviewIsNotStaged) {
    const BackupSummary previewed = await(service_.exportUnattended(out("a.vornbackup")));
    EXPECT_EQ(failureOfTask(service_.stageRestore(out("a.vornbackup"), QString(64, '0'))),
              "Bad state: The backup changed after preview. Select and validate it again.");
    const QStringList copies = QDir(support() + "/backups").entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies.front().startsWith("incoming-"));
    EXPECT_EQ(readAll(support() + "/backups/" + copies.front()), readAll(out("a.vornbackup")));
    EXPECT_FALSE(QFile::exists(pendingFile()));
    EXPECT_FALSE(maintenance_.busy());
    EXPECT_FALSE(maintenance_.stagedRestore());
    EXPECT_EQ(resumes_, 2);
    EXPECT_NO_THROW(maintenance_.requireNormalAccess());
    EXPECT_FALSE(previewed.digest.isEmpty());
}

// Staging writes a recovery backup and an incoming copy, both sharing one id, then the pending
// hand-over file.
TEST_F(LocalBackupServiceTest, AStagedRestoreHandsOverAndLocksTheStore) {
    const BackupSummary previewed = await(service_.exportUnattended(out("a.vornbackup")));
    const QString recovery = await(service_.stageRestore(out("a.vornbackup"), previewed.digest));

    // "recovery-" is 9 characters, so mid(9, 36) takes the 36-character id.
    const QString id = QFileInfo(recovery).fileName().mid(9, 36);
    EXPECT_EQ(recovery, QDir(support()).filePath("backups/recovery-" + id + ".vornbackup"));
    EXPECT_EQ(BackupCodec::inspectFile(recovery, kConfigReader).summary.products, 1);
    EXPECT_EQ(readAll(QDir(support()).filePath("backups/incoming-" + id + ".vornbackup")),
              readAll(out("a.vornbackup")));
    // The hand-over's exact text, keys in this order; the incoming file is named relative to
    // backups, the recovery path in full.
    EXPECT_EQ(
        readAll(pendingFile()),
        QStringLiteral(R"({"incoming":"incoming-%1.vornbackup","digest":"%2","recovery":"%3"})")
            .arg(id, previewed.digest, recovery)
            .toUtf8());
    EXPECT_FALSE(QFile::exists(pendingFile() + ".tmp"));
    EXPECT_EQ(maintenance_.message(), "Recovery backup saved at:\n" + recovery);
    EXPECT_TRUE(maintenance_.stagedRestore());
    EXPECT_FALSE(maintenance_.busy());
    // One pause for the first export and one for staging.
    EXPECT_EQ(pauses_, 2);
    EXPECT_EQ(resumes_, 1);  // the first export's; sync stays paused after staging

    // After staging, export, unattended export and staging are all refused, and sync is not
    // resumed.
    EXPECT_EQ(failureOfTask(service_.exportBackup(out("b.vornbackup"))),
              kLocked + "Restart the app.");
    EXPECT_EQ(failureOfTask(service_.exportUnattended(out("c.vornbackup"))),
              kLocked + "Restart the app.");
    EXPECT_EQ(failureOfTask(service_.stageRestore(out("a.vornbackup"), previewed.digest)),
              kLocked + "Restart the app.");
    EXPECT_TRUE(maintenance_.stagedRestore());
    EXPECT_EQ(resumes_, 1);
    EXPECT_FALSE(QFile::exists(out("b.vornbackup")));
}

// An existing pending file, even "{}", is neither overwritten nor replaced, and the store stays
// unlocked.
TEST_F(LocalBackupServiceTest, AHandOverAlreadyOnDiskIsNotReplaced) {
    const BackupSummary previewed = await(service_.exportUnattended(out("a.vornbackup")));
    writeFile(pendingFile(), "{}");
    EXPECT_EQ(failureOfTask(service_.stageRestore(out("a.vornbackup"), previewed.digest)),
              "Bad state: A restore is already pending. Restart the app.");
    EXPECT_EQ(readAll(pendingFile()), "{}");
    EXPECT_FALSE(maintenance_.busy());
    EXPECT_FALSE(maintenance_.stagedRestore());
}

}  // namespace

// A backup holds the whole store, PIN digests included; in a folder the owner chose, other local
// users could otherwise read it, even for the moment before a later chmod narrowed it.
TEST_F(LocalBackupServiceTest, BackupFilesAreTheOwnersAloneFromTheirCreationWhateverTheUmask) {
    // A 022 umask would leave new files readable by others; reset() restores the previous mask
    // once staging is done.
    std::optional<ScopedUmask> permissive(std::in_place, 022);
    QDir(support()).mkpath(QStringLiteral("backups"));
    const QString backups = QDir(support()).filePath(QStringLiteral("backups"));
    // Watches both folders for attribute changes, so any chmod after creation would show.
    AttributeWatch watch({out_.path(), backups});
    const BackupSummary previewed = await(service_.exportBackup(out("a.vornbackup")));

    // A file brought from elsewhere, readable by all: its copy in the store folder is not.
    ASSERT_EQ(::chmod(QFile::encodeName(out("a.vornbackup")).constData(), 0644), 0);
    const QString recovery = await(service_.stageRestore(out("a.vornbackup"), previewed.digest));
    permissive.reset();
    // The incoming copy shares the id that follows "recovery-" (9 characters) in the recovery
    // file's name.
    const QString incoming =
        QDir(backups).filePath("incoming-" + QFileInfo(recovery).fileName().mid(9));
    EXPECT_EQ(permissionBits(recovery), 0600u);
    EXPECT_EQ(permissionBits(incoming), 0600u);
    // Only the test's own chmod appears, so each file had 0600 from the moment it was created.
    EXPECT_EQ(watch.changed(), QStringList{out("a.vornbackup")}) << "only the test's own chmod";
}

// A killed export leaves its temporary file beside the target, in a folder no start-up looks
// into; the next export there removes it, and nothing else, on a network drive too.
TEST_F(LocalBackupServiceTest, AnExportRemovesWhatAKilledExportLeftBesideItsTarget) {
    // Repeated for each file system whose lock call is put in place here.
    for (const LockingFileSystem& fileSystem : kLockingFileSystems) {
        SCOPED_TRACE(fileSystem.name);
        const LockCallInPlace locking(fileSystem.lock);
        const QString left =
            out(QStringLiteral(".quillo-0b7c2a4e-9d1f-4e7a-8c3b-5f6a7d8e9f01.tmp"));
        writeFile(left, "cut short");
        // Each kept name differs from a leftover's pattern: no id, no leading dot, or an extra
        // suffix; a directory that matches the pattern is kept too.
        const QStringList kept{
            QStringLiteral(".quillo-notes.tmp"), QStringLiteral("quillo-x.tmp"),
            QStringLiteral(".quillo-0b7c2a4e-9d1f-4e7a-8c3b-5f6a7d8e9f01.tmp.bak"),
            QStringLiteral("older.vornbackup")};
        for (const QString& name : kept) writeFile(out(name), "mine");
        QDir(out_.path()).mkdir(QStringLiteral(".quillo-1c8d3b5f-0e2a-4f8b-9d4c-6a7b8c9d0e12.tmp"));

        testing::internal::CaptureStdout();
        await(service_.exportBackup(out("b.vornbackup")));
        const QString said = QString::fromStdString(testing::internal::GetCapturedStdout());

        EXPECT_FALSE(QFile::exists(left));
        EXPECT_TRUE(said.contains("Removed unfinished backup file " + left + '\n'))
            << said.toStdString();
        EXPECT_EQ(said.count(QStringLiteral("Removed unfinished backup file ")), 1);
        // A single printed line, naming the one file removed.
        EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
        QStringList expected = kept;
        expected << QStringLiteral(".quillo-1c8d3b5f-0e2a-4f8b-9d4c-6a7b8c9d0e12.tmp")
                 << QStringLiteral("b.vornbackup");
        expected.sort();
        QStringList entries = outEntries();
        entries.sort();
        EXPECT_EQ(entries, expected);
        // Frees the target so the next file system's pass can export to it again.
        QFile::remove(out("b.vornbackup"));
    }
}

// A folder on a file system that takes no locks: a killed export's leftover cannot be told from
// a file another till is still writing, so all stay. The export itself still saves its backup
// whole, leaves no file of its own behind, and says why they stay once, however many there are.
TEST_F(LocalBackupServiceTest, WhereNoLockCanBeTakenLeftoversStayAndEachExportSaysWhyOnce) {
    for (const LocklessFileSystem& refusal : kLocklessFileSystems) {
        SCOPED_TRACE(refusal.name);
        // Every lock attempt fails with this file system's error.
        const LockCallInPlace locking([&refusal](int) { return refusal.error; });
        const QStringList left{QStringLiteral(".quillo-0b7c2a4e-9d1f-4e7a-8c3b-5f6a7d8e9f01.tmp"),
                               QStringLiteral(".quillo-1c8d3b5f-0e2a-4f8b-9d4c-6a7b8c9d0e12.tmp"),
                               QStringLiteral(".quillo-2d9e4c6a-1f3b-4a9c-8e5d-7b8c9d0e1f23.tmp")};
        for (const QString& name : left) writeFile(out(name), "cut short");
        // One line per export, with the count of three and the reason taken from the lock error.
        const QString line = QStringLiteral("Kept 3 unfinished backup files in ") + out_.path() +
                             QStringLiteral(
                                 ": they cannot be locked there, so a running export "
                                 "cannot be told from a killed one (") +
                             QString::fromLatin1(refusal.why) + QStringLiteral(")\n");

        for (const char* target : {"a.vornbackup", "b.vornbackup"}) {
            const QString file = out(QString::fromLatin1(target));
            testing::internal::CaptureStdout();
            BackupSummary saved;
            const QString failure = failureOf([&] { saved = await(service_.exportBackup(file)); });
            const QString said = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_EQ(failure.toStdString(), "") << target;
            EXPECT_EQ(said.toStdString(), line.toStdString()) << target;
            if (failure.isEmpty()) {
                EXPECT_EQ(BackupCodec::inspectFile(file, kConfigReader).summary, saved) << target;
            }
        }
        // The leftovers stay through both exports, and each export adds only its own target.
        EXPECT_EQ(outEntries(), left + QStringList({"a.vornbackup", "b.vornbackup"}));
        for (const QString& name : outEntries()) QFile::remove(out(name));
    }
}

// Two stores back up into one folder, a drive they share; the second starts while the first
// one's finished temporary file stands beside its target. That file is no leftover of a killed
// export: it stays, and both backups are saved whole.
TEST_F(LocalBackupServiceTest, TwoStoresExportingIntoOneFolderAtOnceBothSaveTheirBackups) {
    // A second store with three products, so the two summaries can be told apart.
    TestStore otherStore;
    otherStore.sync([](Conn& c) {
        for (const char* id : {"q1", "q2", "q3"}) insertProduct(c, QString::fromLatin1(id), {});
    });
    BackupMaintenance otherMaintenance;
    LocalBackupService other{
        otherStore.db(), otherMaintenance,
        [folder = otherStore.folder()] { return QtFuture::makeReadyFuture(folder); },
        kConfigReader};
    QStringList standing;
    BackupSummary second;
    // Inside the first export's beforeMove, only its finished temporary file stands in the folder;
    // the second store's export runs to its end right then.
    service_.beforeMove = [&] {
        standing = outEntries();
        return exportToEnd(&other, out("b.vornbackup"), &second);
    };

    testing::internal::CaptureStdout();
    const QString failure = failureOf([&] {
        const BackupSummary first = await(service_.exportBackup(out("a.vornbackup")));
        EXPECT_EQ(BackupCodec::inspectFile(out("a.vornbackup"), kConfigReader).summary, first);
        EXPECT_EQ(first.products, 1);
    });
    const QString said = QString::fromStdString(testing::internal::GetCapturedStdout());

    EXPECT_EQ(failure.toStdString(), "");
    ASSERT_EQ(standing.size(), 1);
    EXPECT_TRUE(standing.front().startsWith(".quillo-")) << standing.front().toStdString();
    // The one printed line comes from the second export, which finds the first one's temporary
    // file locked and keeps it.
    EXPECT_EQ(said.toStdString(), ("Kept unfinished backup file " + out(standing.front()) +
                                   ": another export is still writing it\n")
                                      .toStdString());
    EXPECT_EQ(BackupCodec::inspectFile(out("b.vornbackup"), kConfigReader).summary, second);
    EXPECT_EQ(second.products, 3);
    EXPECT_EQ(outEntries(), (QStringList{"a.vornbackup", "b.vornbackup"}));
}

// What happens to the names between the write and the move: the export fails, overwrites
// nothing, and leaves neither its temporary file nor an empty target behind.
TEST_F(LocalBackupServiceTest, AnExportWhoseTargetOrTemporaryFileChangesBeforeTheMoveFails) {
    // beforeMove disturbs the names in the folder between the write and the move.
    const struct {
        const char* meanwhile;
        std::function<void(const QString& temporary)> act;
        QString failure;
        QStringList left;
    } cases[] = {
        {"another file takes the target",
         [this](const QString&) { writeFile(out("a.vornbackup"), "theirs"); },
         QStringLiteral("Bad state: That file already exists. Choose a new backup filename; "
                        "existing files are never overwritten."),
         {"a.vornbackup"}},
        {"the temporary file is removed",
         [](const QString& temporary) { QFile::remove(temporary); },
         QStringLiteral("Bad state: Could not save a.vornbackup: No such file or directory"),
         {}},
    };
    for (const auto& c : cases) {
        // At that moment the temporary file is the only entry, so standing.value(0) names it.
        service_.beforeMove = [&] {
            const QStringList standing = outEntries();
            return doing([&c, temporary = out(standing.value(0))] { c.act(temporary); });
        };
        EXPECT_EQ(failureOfTask(service_.exportBackup(out("a.vornbackup"))).toStdString(),
                  c.failure.toStdString())
            << c.meanwhile;
        EXPECT_EQ(outEntries(), c.left) << c.meanwhile;
        // Where another file took the target, its content must be untouched.
        if (!c.left.isEmpty()) {
            EXPECT_EQ(readAll(out("a.vornbackup")), "theirs");
        }
        // Clears the target before the next case.
        QFile::remove(out("a.vornbackup"));
    }
}
