/*
 * Tests the automatic backup scheduler and its saved status through a fixture that gives each test
 * its own store, backup service and scheduler, all on a fake clock and fake timers. A test either
 * moves time with advance, which fires due timer checks and then pumps events until no run is in
 * flight, or calls runNow and awaits the path it returns. OtherTill builds a second store and
 * scheduler with a chosen status file but shares the fixture's timers, clock, user activity and
 * maintenance lock, so cases can run in a loop. Messages the scheduler prints are checked by
 * capturing stdout around the call. The last tests check file names and the status JSON without
 * the fixture.
 */
#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/local_backup_service.h"
#include "core/backup/stored_zip.h"
#include "core/domain/iso_time.h"
#include "core/platform/locked_file.h"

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
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <vector>

using namespace quillo;
using namespace quillo::test;
using namespace std::chrono_literals;

namespace {

using Json = nlohmann::ordered_json;

// Local noon, so that file names in local time are the same in every test zone.
const QDateTime kStart(QDate(2026, 3, 10), QTime(12, 0));

// For example "20260310-120300" gives "quillo-auto-20260310-120300.vornbackup", the form the
// scheduler's own files take.
QString autoName(const QString& stamp) {
    return QStringLiteral("quillo-auto-") + stamp + QStringLiteral(".vornbackup");
}

// A whole archive, as far as the retention looks: an earlier backup.
QByteArray wholeArchive() {
    // One stored entry stamped kStart is enough for retention to count the file as a backup,
    // unlike the empty and cut-short files used further down.
    return StoredZip::write({{QStringLiteral("quillo.sqlite"), QByteArray("x")}}, kStart);
}

class AutoBackupSchedulerTest : public ::testing::Test {
protected:
    // The constructor body runs after every member is built, so the scheduler starts on kStart and
    // a run made at once is named 20260310-120000.
    AutoBackupSchedulerTest() { timers_->clock()->set(kStart); }
    ~AutoBackupSchedulerTest() override {
        // Runs before target_ and the other members are destroyed, so the temporary folders
        // holding these files can be removed.
        for (const QString& path : immutable_) setImmutable(path, false);
    }

    QString support() const { return store_.folder(); }
    QString statusPath() const { return QDir(support()).filePath("auto_backup_status.json"); }
    // Where backups go when the settings name no folder: tests that never call useFolder find
    // their files here.
    QString automaticFolder() const { return QDir(support()).filePath("backups/automatic"); }
    static QStringList files(const QString& folder) {
        // Hidden files are listed too, so leftover ".quillo-…tmp" files show in the comparisons;
        // sorting by name makes lists comparable with QStringList equality.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    void writeStatus(const Json& json) {
        writeFile(statusPath(), QByteArray::fromStdString(json.dump()));
    }
    Json savedStatus() const { return Json::parse(readAll(statusPath()).toStdString()); }
    // Moves time on and lets a run that the checks started finish.
    void advance(std::chrono::milliseconds by) {
        timers_->advance(by);
        // A check fired by the timers may start a run that finishes on the event loop; waiting for
        // isRunning to drop makes the following assertions see its result.
        pumpUntil([&] { return !scheduler_.isRunning(); });
    }
    // Runs a backup at once, without waiting for idleness or the due rules; yields the file path,
    // or nullopt when the run failed, was postponed or another run was in flight.
    std::optional<QString> runNow() { return await(scheduler_.runNow()); }
    void useFolder(const QString& folder, int keep) {
        // The leading spaces are kept by the settings, so every test using this also checks that
        // the scheduler trims the folder before writing there.
        scheduler_.setSettings(AutoBackupSettings(true, QStringLiteral("  ") + folder, keep));
    }

    // A store of its own with the given status file (none for null), its scheduler on the
    // fixture's time.
    struct OtherTill {
        // The service reads this till's own store but the fixture's maintenance lock, and the
        // scheduler uses the fixture's activity, clock and timers; the status file is written
        // before start() reads it.
        OtherTill(AutoBackupSchedulerTest& fixture, const Json& status)
            : service(
                  store.db(), fixture.maintenance_,
                  [folder = store.folder()] { return QtFuture::makeReadyFuture(folder); },
                  kConfigReader),
              scheduler(fixture.activity_, service, fixture.timers_->clock(), fixture.timers_) {
            // A null Json stands for a till that never saved a status.
            if (!status.is_null())
                writeFile(QDir(store.folder()).filePath("auto_backup_status.json"),
                          QByteArray::fromStdString(status.dump()));
        }
        // Declared in the order they are built: the service needs the store's database and the
        // scheduler needs the service.
        TestStore store;
        LocalBackupService service;
        AutoBackupScheduler scheduler;
    };

    // Gives paths outside the store, where a plain file can block the creation of a backup folder.
    PrivateSystemTemp systemTemp_;
    // Shared with the scheduler as both its clock and its timer source, so the tests move time for
    // it.
    std::shared_ptr<FakeTimerFactory> timers_ = std::make_shared<FakeTimerFactory>();
    TestStore store_;
    BackupMaintenance maintenance_;
    LocalBackupService service_{
        store_.db(), maintenance_,
        [folder = store_.folder()] { return QtFuture::makeReadyFuture(folder); }, kConfigReader};
    UserActivity activity_;
    // Declared after activity_, service_ and timers_, which it refers to, so they are built before
    // it and destroyed after it.
    AutoBackupScheduler scheduler_{activity_, service_, timers_->clock(), timers_};
    std::vector<AutoBackupStatus> announced_;
    // Records every statusChanged emission; tests count these to tell whether a run announced
    // anything.
    QMetaObject::Connection listening_ =
        QObject::connect(&scheduler_, &AutoBackupScheduler::statusChanged,
                         [this](const AutoBackupStatus& s) { announced_.push_back(s); });
    QStringList immutable_;
    TempFolder target_;
};

TEST_F(AutoBackupSchedulerTest, AFreshTillBacksUpAtTheFirstCheckTwoMinutesAfterTheLastInput) {
    store_.sync([](Conn& c) { insertProduct(c, QStringLiteral("p1"), std::nullopt); });
    await(scheduler_.start());
    // Checks run each minute and need two idle minutes: at 30 s input resets idleness, at 60 and
    // 120 s only 30 and 90 s have passed, and the check at 180 s finds 150 s and backs up, named
    // 12:03:00.
    advance(30s);
    activity_.notify();  // at 30 s: idle from then on
    advance(120s);       // checks at 60 and 120 s: 30 and 90 s idle
    EXPECT_TRUE(files(automaticFolder()).isEmpty());
    advance(30s);  // the check at 180 s finds it 150 s idle

    const QStringList written = files(automaticFolder());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.front(), autoName("20260310-120300"));
    EXPECT_TRUE(QRegularExpression("^quillo-auto-\\d{8}-\\d{6}\\.vornbackup$")
                    .match(written.front())
                    .hasMatch());
    const QString file = QDir(automaticFolder()).filePath(written.front());
    EXPECT_EQ(BackupCodec::inspectFile(file, kConfigReader).summary.products, 1);

    EXPECT_EQ(scheduler_.status().lastFile, file);
    EXPECT_EQ(scheduler_.status().lastSuccessAt, kStart.addSecs(180));
    EXPECT_FALSE(scheduler_.status().isFailing());
    EXPECT_EQ(announced_.size(), 1u);
    EXPECT_EQ(AutoBackupStatus::fromJson(savedStatus()), scheduler_.status());

    // A success makes the till not due for a day, so ten more minutes of checks write nothing.
    advance(10min);  // done for today
    EXPECT_EQ(files(automaticFolder()).size(), 1);
}

TEST_F(AutoBackupSchedulerTest, ATillInConstantUseIsNeverBackedUp) {
    await(scheduler_.start());
    // Input every 45 s keeps idleness below the two minutes a check needs, so no run ever starts.
    for (int i = 0; i < 40; ++i) {
        advance(45s);
        activity_.notify();
    }
    EXPECT_FALSE(QDir(automaticFolder()).exists());
    EXPECT_TRUE(announced_.empty());
    EXPECT_EQ(timers_->pendingCount(), 1);  // the check keeps arming itself
}

// Due means enabled, no success within the last 24 h and no failure within the last hour; the 24 h
// and one-hour bounds count as due when reached exactly (86 400 s and 3 600 s), while 86 340 s and
// 3 540 s do not.
TEST_F(AutoBackupSchedulerTest, DueFollowsTheLastSuccessAndTheLastFailure) {
    const auto at = [](qint64 secondsBefore) {
        return isoUtcMillis(kStart.addSecs(-secondsBefore)).toStdString();
    };
    const struct {
        const char* name;
        Json status;
        bool enabled;
        bool due;
    } cases[] = {
        {"no status file", nullptr, true, true},
        {"switched off", nullptr, false, false},
        {"success 23 h 59 ago",
         {{"lastSuccessAt", at(86'340)},
          {"lastFile", "/a"},
          {"lastFailureAt", nullptr},
          {"lastError", nullptr}},
         true,
         false},
        {"success 24 h ago", {{"lastSuccessAt", at(86'400)}}, true, true},
        {"failure 59 min ago, no success", {{"lastFailureAt", at(3'540)}}, true, false},
        {"failure an hour ago, no success", {{"lastFailureAt", at(3'600)}}, true, true},
        {"old success, failure 10 min ago",
         {{"lastSuccessAt", at(200'000)}, {"lastFailureAt", at(600)}, {"lastError", "x"}},
         true,
         false},
        {"fresh success after an old failure",
         {{"lastSuccessAt", at(600)}, {"lastFailureAt", at(7'200)}},
         true,
         false},
        {"an unreadable success time", {{"lastSuccessAt", "yesterday"}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherTill till(*this, c.status);
        AutoBackupScheduler& scheduler = till.scheduler;
        // The folder is left empty; only enabled and the status file decide isDue here.
        scheduler.setSettings(AutoBackupSettings(c.enabled, {}, 7));
        await(scheduler.start());
        EXPECT_EQ(scheduler.isDue(), c.due);
    }
}

// The last success and its file stay in the status after a failure; only the failure fields
// change, stamped kStart because the clock has not moved.
TEST_F(AutoBackupSchedulerTest, AFailureIsRecordedAndKeepsTheLastSuccess) {
    const QDateTime success = kStart.addDays(-3);
    writeStatus({{"lastSuccessAt", isoUtcMillis(success).toStdString()},
                 {"lastFile", "/old/quillo-auto-20260307-120000.vornbackup"},
                 {"lastFailureAt", nullptr},
                 {"lastError", nullptr}});
    // A plain file where the backup folder belongs makes creating that folder fail.
    writeFile(systemTemp_.file("not-a-folder"), "x");
    useFolder(systemTemp_.file("not-a-folder"), 7);

    EXPECT_EQ(runNow(), std::nullopt);
    const AutoBackupStatus status = scheduler_.status();
    EXPECT_EQ(status.lastSuccessAt, success);
    EXPECT_EQ(status.lastFile, "/old/quillo-auto-20260307-120000.vornbackup");
    EXPECT_EQ(status.lastFailureAt, kStart);
    // Staff read the message itself, not the kind of failure the code raised.
    EXPECT_EQ(status.lastError,
              "Could not create the backup folder " + systemTemp_.file("not-a-folder") + '.');
    EXPECT_TRUE(status.isFailing());
    EXPECT_EQ(AutoBackupStatus::fromJson(savedStatus()), status);
    ASSERT_FALSE(announced_.empty());
    EXPECT_EQ(announced_.back(), status);
}

// While staff maintenance holds the store, runNow gives up: it prints the postponement, leaves the
// status empty, announces nothing, writes no status file and is no longer running.
TEST_F(AutoBackupSchedulerTest, APostponedRunRecordsNothing) {
    maintenance_.begin();  // a staff backup holds the store
    testing::internal::CaptureStdout();
    EXPECT_EQ(runNow(), std::nullopt);
    const std::string out = testing::internal::GetCapturedStdout();
    maintenance_.finish();

    EXPECT_EQ(out,
              "Automatic backup postponed: Bad state: Store data is locked for backup/restore. "
              "Please wait.\n");
    EXPECT_EQ(scheduler_.status(), AutoBackupStatus());
    EXPECT_TRUE(announced_.empty());
    EXPECT_FALSE(QFile::exists(statusPath()));
    EXPECT_FALSE(scheduler_.isRunning());
}

// Checks during maintenance skip the store even though the till is idle and due; the first check
// after finish() backs up.
TEST_F(AutoBackupSchedulerTest, ChecksLeaveTheStoreAloneWhileMaintenanceHoldsIt) {
    await(scheduler_.start());
    maintenance_.begin();
    advance(5min);
    EXPECT_FALSE(QDir(automaticFolder()).exists());
    maintenance_.finish();
    advance(1min);
    EXPECT_EQ(files(automaticFolder()).size(), 1);
}

// With keep 7, eight dated files plus the new one make nine, so the two oldest (1 and 2 March) go;
// names that do not match the automatic pattern exactly and a folder with a matching name are left
// alone.
TEST_F(AutoBackupSchedulerTest, RetentionKeepsTheNewestAutomaticFilesAndNothingElse) {
    TempFolder& target = target_;
    QStringList old;
    for (int day = 1; day <= 8; ++day)
        old << autoName(QStringLiteral("202603%1-080000").arg(day, 2, 10, QLatin1Char('0')));
    const QStringList others = {"quillo-auto-20260301.vornbackup",
                                "quillo-2026-03-01T08-00-00.vornbackup", "notes.txt"};
    for (const QString& name : old) writeFile(target.file(name), wholeArchive());
    for (const QString& name : others) writeFile(target.file(name), "x");
    QDir(target.path()).mkdir(autoName("20260101-000000"));  // a folder is no backup

    useFolder(target.path(), 7);
    const std::optional<QString> file = runNow();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, target.file(autoName("20260310-120000")));

    // Days 3 to 8 plus the new file make the seven kept.
    QStringList expected = old.mid(2) + others + QStringList{autoName("20260310-120000")};
    expected.sort();
    EXPECT_EQ(files(target.path()), expected);
    EXPECT_TRUE(QDir(target.file(autoName("20260101-000000"))).exists());
}

// The existing names sort after the new 2026 file; with keep 2 the new file is still kept and
// takes one slot, so only the two newest older names (2 and 3 January 2027) survive and 1 January
// 2027 goes.
TEST_F(AutoBackupSchedulerTest, AClockSetBackStillSparesTheNewFile) {
    TempFolder& target = target_;
    const QStringList later = {autoName("20270101-080000"), autoName("20270102-080000"),
                               autoName("20270103-080000")};
    for (const QString& name : later) writeFile(target.file(name), wholeArchive());

    useFolder(target.path(), 2);
    ASSERT_TRUE(runNow());
    EXPECT_EQ(files(target.path()), (QStringList{autoName("20260310-120000"), later[1], later[2]}));
}

// Keep 1 marks all four older files for deletion; the immutable one cannot go, the failure is
// printed, the other three are still removed, and the run still counts as a success.
TEST_F(AutoBackupSchedulerTest, ADeletionThatFailsIsReportedAndTheRestGoOn) {
    TempFolder& target = target_;
    for (int day = 1; day <= 4; ++day)
        writeFile(target.file(autoName(QStringLiteral("2026030%1-080000").arg(day))),
                  wholeArchive());
    const QString held = target.file(autoName("20260301-080000"));
    // setImmutable returning false means the file system cannot hold the flag, so the test is
    // skipped rather than failed.
    if (!setImmutable(held, true)) GTEST_SKIP() << "the file system cannot hold a file";
    immutable_ << held;

    useFolder(target.path(), 1);
    testing::internal::CaptureStdout();
    const std::optional<QString> file = runNow();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());

    ASSERT_TRUE(file);
    EXPECT_TRUE(out.startsWith("Could not remove old backup " + held + ": ")) << out.toStdString();
    EXPECT_EQ(files(target.path()),
              (QStringList{QFileInfo(held).fileName(), QFileInfo(*file).fileName()}));
    EXPECT_FALSE(scheduler_.status().isFailing());
}

// Bad JSON in the status file is printed and treated as no status, which makes the till due.
TEST_F(AutoBackupSchedulerTest, AnUnreadableStatusFileIsReportedAndLeavesNoStatus) {
    writeFile(statusPath(), "{not json");
    testing::internal::CaptureStdout();
    await(scheduler_.start());
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(out.startsWith("Automatic backup status unreadable: ")) << out.toStdString();
    EXPECT_EQ(scheduler_.status(), AutoBackupStatus());
    EXPECT_TRUE(scheduler_.isDue());
}

// A folder at the status path makes saving fail; the run still succeeds, keeps the new status in
// memory and emits it once.
TEST_F(AutoBackupSchedulerTest, AStatusThatCannotBeSavedIsStillAnnounced) {
    QDir(statusPath()).mkpath(".");  // a folder where the file belongs
    testing::internal::CaptureStdout();
    const std::optional<QString> file = runNow();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_TRUE(file);
    EXPECT_TRUE(out.contains("Could not save automatic backup status: ")) << out.toStdString();
    EXPECT_EQ(scheduler_.status().lastFile, file);
    EXPECT_EQ(announced_.size(), 1u);
}

// The first backup comes at the 2-minute check; 24 h minus 2 min later is only 23 h 59 min after
// it, and the check 2 minutes on is exactly a day after, so it runs then.
TEST_F(AutoBackupSchedulerTest, ADayAfterASuccessTheChecksBackUpAgain) {
    await(scheduler_.start());
    advance(3min);
    ASSERT_EQ(files(automaticFolder()).size(), 1);
    const QDateTime first = *scheduler_.status().lastSuccessAt;

    advance(24h - 2min);
    EXPECT_EQ(files(automaticFolder()).size(), 1) << "not yet a day since the success";
    advance(2min);
    EXPECT_EQ(files(automaticFolder()).size(), 2);
    EXPECT_EQ(scheduler_.status().lastSuccessAt, first.addDays(1));
}

// The check at 120 s fails; removing the blocking file does not help until the failure is an hour
// old, after which the check at 60 min creates the folder and backs up.
TEST_F(AutoBackupSchedulerTest, AfterAFailureTheChecksTryAgainAnHourLater) {
    const QString blocked = systemTemp_.file("blocked");
    writeFile(blocked, "x");  // a file where the folder belongs
    useFolder(blocked, 7);
    await(scheduler_.start());
    advance(2min);
    ASSERT_TRUE(scheduler_.status().isFailing());
    const QDateTime failedAt = *scheduler_.status().lastFailureAt;
    EXPECT_EQ(failedAt, kStart.addSecs(120));

    QFile::remove(blocked);
    advance(59min);
    EXPECT_EQ(scheduler_.status().lastFailureAt, failedAt) << "no attempt within the hour";
    EXPECT_FALSE(QDir(blocked).exists());
    advance(1min);
    EXPECT_FALSE(scheduler_.status().isFailing());
    EXPECT_EQ(scheduler_.status().lastSuccessAt, failedAt.addSecs(3'600));
    EXPECT_EQ(files(blocked).size(), 1);
}

// A till whose clock was once set ahead recorded its times in the future; put right, it must
// not wait for those dates.
TEST_F(AutoBackupSchedulerTest, TimesLaterThanNowCountAsDue) {
    // Each case gets a fresh till on the shared clock; a recorded time 30 days ahead must not hold
    // the backup back.
    const std::string ahead = isoUtcMillis(kStart.addDays(30)).toStdString();
    const struct {
        const char* what;
        Json status;
    } cases[] = {
        {"a success ahead", {{"lastSuccessAt", ahead}, {"lastFile", "/a"}}},
        {"a failure ahead", {{"lastFailureAt", ahead}, {"lastError", "Disk full."}}},
        {"both ahead",
         {{"lastSuccessAt", ahead}, {"lastFailureAt", ahead}, {"lastError", "Disk full."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OtherTill till(*this, c.status);
        AutoBackupScheduler& scheduler = till.scheduler;
        await(scheduler.start());
        EXPECT_TRUE(scheduler.isDue());
        // Three minutes covers the two idle minutes needed before a check runs the backup.
        timers_->advance(3min);
        pumpUntil([&] { return !scheduler.isRunning(); });

        const AutoBackupStatus status = scheduler.status();
        ASSERT_TRUE(status.lastSuccessAt);
        EXPECT_GE(*status.lastSuccessAt, timers_->clock()->now().addSecs(-60)) << "backed up";
        EXPECT_FALSE(status.isFailing()) << "the newest attempt succeeded";
        EXPECT_FALSE(scheduler.isDue());
        // The timers moved the clock three minutes on; setting it back gives the next case the
        // same starting point.
        timers_->clock()->set(kStart);
    }
}

// isFailing holds only when the failure is later than the last success, so after this failure the
// status can no longer keep a success dated later than it; the hour rule still makes the till not
// due.
TEST_F(AutoBackupSchedulerTest, AFailureAfterASuccessDatedAheadIsTheNewestAttempt) {
    writeStatus(
        {{"lastSuccessAt", isoUtcMillis(kStart.addDays(30)).toStdString()}, {"lastFile", "/a"}});
    writeFile(systemTemp_.file("not-a-folder"), "x");
    useFolder(systemTemp_.file("not-a-folder"), 7);
    EXPECT_EQ(runNow(), std::nullopt);
    EXPECT_TRUE(scheduler_.status().isFailing()) << "the selling screen warns";
    EXPECT_FALSE(scheduler_.isDue()) << "the next try waits its hour";
}

// 400 ms later the name, which has whole seconds, is the same; the second run gives the same path
// and leaves the status and the folder as they were.
TEST_F(AutoBackupSchedulerTest, BackingUpTwiceWithinASecondIsOneBackupAndNoFailure) {
    const std::optional<QString> first = runNow();
    ASSERT_TRUE(first);
    const AutoBackupStatus afterFirst = scheduler_.status();
    timers_->clock()->set(kStart.addMSecs(400));

    EXPECT_EQ(runNow(), first) << "already made";
    EXPECT_FALSE(scheduler_.status().isFailing());
    EXPECT_EQ(scheduler_.status(), afterFirst);
    EXPECT_EQ(files(automaticFolder()), QStringList{QFileInfo(*first).fileName()});
}

// Keep 2 counts only the three whole archives and the new file, so 1 and 2 March go; the empty and
// cut-short files neither count nor are deleted, even though their names are newer.
TEST_F(AutoBackupSchedulerTest, RetentionCountsOnlyWholeArchives) {
    TempFolder& target = target_;
    for (const char* stamp : {"20260301-080000", "20260302-080000", "20260303-080000"})
        writeFile(target.file(autoName(stamp)), wholeArchive());
    // Left by exports killed between creating the name and renaming the archive over it, or
    // while writing: newer names than every whole backup.
    writeFile(target.file(autoName("20260308-080000")), {});
    writeFile(target.file(autoName("20260309-080000")), wholeArchive().chopped(10));

    useFolder(target.path(), 2);
    ASSERT_TRUE(runNow());
    EXPECT_EQ(files(target.path()),
              (QStringList{autoName("20260303-080000"), autoName("20260308-080000"),
                           autoName("20260309-080000"), autoName("20260310-120000")}));
}

// start() cleans up before arming its check: empty or cut-short automatic files and temporary
// files named like an export's, in the target and in the store's backups folder, while whole
// backups, other names and files another process has locked stay.
TEST_F(AutoBackupSchedulerTest, StartRemovesWhatAKilledExportLeft) {
    TempFolder& target = target_;
    const QString whole = target.file(autoName("20260303-080000"));
    writeFile(whole, wholeArchive());
    const QString empty = target.file(autoName("20260309-080000"));
    writeFile(empty, {});
    const QString cut = target.file(autoName("20260308-080000"));
    writeFile(cut, wholeArchive().chopped(1));
    const QString temporary =
        target.file(QStringLiteral(".quillo-0b7c2a4e-9d1f-4e7a-8c3b-5f6a7d8e9f01.tmp"));
    writeFile(temporary, wholeArchive());
    QDir(support()).mkpath(QStringLiteral("backups"));
    const QString recoveryTemporary = QDir(support()).filePath(
        QStringLiteral("backups/.quillo-1c8d3b5f-0e2a-4f8b-9d4c-6a7b8c9d0e12.tmp"));
    writeFile(recoveryTemporary, wholeArchive());
    const QString manual = target.file(QStringLiteral("shop.vornbackup"));
    writeFile(manual, {});
    const QString notes = target.file(QStringLiteral(".quillo-notes.tmp"));
    writeFile(notes, "x");
    // Another till that shares the folder is finishing an export: it holds its files.
    const QStringList writing = {
        target.file(QStringLiteral(".quillo-2d9e4c6a-1f3b-4a9c-8e5d-7b8c9d0e1f23.tmp")),
        target.file(autoName("20260307-080000"))};
    // Each LockedFile is created exclusively and stays locked until the vector is destroyed at the
    // end of the test, standing in for a running export.
    std::vector<LockedFile> held;
    for (const QString& path : writing) {
        held.emplace_back(path, O_WRONLY | O_CREAT | O_EXCL);
        ASSERT_TRUE(held.back().isLocked()) << path.toStdString();
    }

    useFolder(target.path(), 7);
    testing::internal::CaptureStdout();
    await(scheduler_.start());
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());

    const QStringList removed = {empty, cut, temporary, recoveryTemporary};
    for (const QString& path : removed) {
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
        EXPECT_TRUE(out.contains("Removed unfinished backup file " + path + '\n'))
            << out.toStdString();
    }
    // Exactly the four leftovers are removed, no more.
    EXPECT_EQ(out.count(QStringLiteral("Removed unfinished backup file ")), removed.size());
    for (const QString& path : writing) {
        EXPECT_TRUE(out.contains("Kept unfinished backup file " + path +
                                 ": another export is still writing it\n"))
            << out.toStdString();
    }
    for (const QString& path : QStringList{whole, manual, notes} + writing)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(timers_->pendingCount(), 1) << "the checks run";
}

// A folder that takes no lock, or refuses every one, still gets its automatic backups, whole, and
// keeps no file of theirs behind; a killed export's leftover there stays.
TEST_F(AutoBackupSchedulerTest, WhereNoLockCanBeTakenAutomaticBackupsAreStillWrittenWhole) {
    // Each entry in kLocklessFileSystems makes every lock attempt fail with its error; the backup
    // must still be written whole and the leftover kept.
    store_.sync([](Conn& c) { insertProduct(c, QStringLiteral("p1"), std::nullopt); });
    const QString leftover =
        target_.file(QStringLiteral(".quillo-0b7c2a4e-9d1f-4e7a-8c3b-5f6a7d8e9f01.tmp"));
    writeFile(leftover, "cut short");
    useFolder(target_.path(), 7);
    QStringList expected{QFileInfo(leftover).fileName()};
    int minute = 0;
    for (const LocklessFileSystem& fileSystem : kLocklessFileSystems) {
        SCOPED_TRACE(fileSystem.name);
        const LockCallInPlace locking([&fileSystem](int) { return fileSystem.error; });
        // Each pass is a minute later, so it gets a new file name instead of reusing the previous
        // pass's file as a same-second run would.
        timers_->clock()->set(kStart.addSecs(60 * ++minute));
        testing::internal::CaptureStdout();
        const std::optional<QString> file = runNow();
        const QString said = QString::fromStdString(testing::internal::GetCapturedStdout());

        ASSERT_TRUE(file) << scheduler_.status().lastError.value_or(QString()).toStdString();
        EXPECT_EQ(BackupCodec::inspectFile(*file, kConfigReader).summary.products, 1);
        EXPECT_TRUE(said.contains("Kept 1 unfinished backup file in " + target_.path()))
            << said.toStdString();
        // The list grows by one file per pass, so the final comparison shows that no temporary
        // file was left behind.
        expected << QFileInfo(*file).fileName();
        EXPECT_EQ(files(target_.path()), expected);
    }
}

// The status names the backups and their folder; like the backups it is its owner's alone from
// its creation, whatever the umask.
TEST_F(AutoBackupSchedulerTest, TheStatusAndTheBackupsAreTheOwnersAloneFromTheirCreation) {
    // The folder must exist before it can be watched; the watch then sees any attribute change
    // made after a file was created.
    QDir().mkpath(automaticFolder());
    AttributeWatch watch({support(), automaticFolder()});
    std::optional<QString> file;
    {
        // Under umask 022 a file created with default modes would be readable by others, so 0600
        // together with no attribute event shows the files were created narrow rather than
        // narrowed later; the umask is restored at the closing brace.
        const ScopedUmask permissive(022);
        file = runNow();
    }
    ASSERT_TRUE(file);
    EXPECT_EQ(permissionBits(*file), 0600u);
    EXPECT_EQ(permissionBits(statusPath()), 0600u);
    const QStringList changed = watch.changed();
    EXPECT_FALSE(changed.contains(*file));
    EXPECT_FALSE(changed.contains(statusPath()));
    EXPECT_FALSE(changed.contains(statusPath() + ".tmp"));

    // A sibling a crash left open to all keeps its mode when it is opened again: it is narrowed
    // before the status is written into it.
    writeFile(statusPath() + ".tmp", "{}");
    // Leaves a stale sibling readable by others, as a crashed save could.
    ASSERT_EQ(::chmod(QFile::encodeName(statusPath() + ".tmp").constData(), 0644), 0);
    // A second later the run gets a new file name instead of the one already written.
    timers_->advance(1s);
    ASSERT_TRUE(runNow());
    EXPECT_EQ(permissionBits(statusPath()), 0600u);
}

// A second runNow while the first is still in flight returns nullopt at once; the first still
// finishes and writes the only file.
TEST_F(AutoBackupSchedulerTest, OneRunAtATime) {
    QFuture<std::optional<QString>> first = scheduler_.runNow();
    EXPECT_EQ(await(scheduler_.runNow()), std::nullopt);
    EXPECT_TRUE(await(first));
    EXPECT_EQ(files(automaticFolder()).size(), 1);
}

// Milliseconds are dropped, and a UTC time gives the same name as the same instant in local time.
TEST(AutoBackupSchedulerNames, FileNamesAreLocalTime) {
    EXPECT_EQ(AutoBackupScheduler::fileNameFor(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9, 999))),
              "quillo-auto-20260105-070809.vornbackup");
    const QDateTime utc(QDate(2026, 1, 5), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(AutoBackupScheduler::fileNameFor(utc),
              AutoBackupScheduler::fileNameFor(utc.toLocalTime()));
}

// All four keys are always written, absent values as null, times in UTC with milliseconds and a Z;
// reading the JSON back gives an equal status.
TEST(AutoBackupStatusJson, WritesTheFourKeysInOrderWithNulls) {
    AutoBackupStatus status;
    status.lastFailureAt = QDateTime(QDate(2026, 2, 1), QTime(9, 30, 0, 250), Qt::UTC);
    status.lastError = QStringLiteral("Disk full.");
    EXPECT_EQ(
        status.toJson().dump(),
        R"({"lastSuccessAt":null,"lastFile":null,"lastFailureAt":"2026-02-01T09:30:00.250Z","lastError":"Disk full."})");
    EXPECT_EQ(AutoBackupStatus::fromJson(status.toJson()), status);
    EXPECT_EQ(AutoBackupStatus::fromJson(AutoBackupStatus().toJson()), AutoBackupStatus());
}

// Fractions beyond milliseconds are cut, not rounded (.2509 reads as .250), offsets are converted,
// and a time with no zone is read as local; anything else, including non-text values, reads as no
// time.
TEST(AutoBackupStatusJson, ReadsTimesInEveryIsoFormAndRefusesWrongTexts) {
    const QDateTime instant(QDate(2026, 2, 1), QTime(9, 30, 0, 250), Qt::UTC);
    const struct {
        Json time;
        std::optional<QDateTime> read;
    } times[] = {
        {"2026-02-01T09:30:00.250Z", instant},
        {"2026-02-01T09:30:00.250123456Z", instant},
        {"2026-02-01T09:30:00.2509Z", instant},
        {"2026-02-01T10:30:00.25+01:00", instant},
        {"2026-02-01T09:30:00Z", instant.addMSecs(-250)},
        {"2026-02-01T09:30:00", QDateTime(QDate(2026, 2, 1), QTime(9, 30))},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        {12345, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.time.dump());
        const AutoBackupStatus read = AutoBackupStatus::fromJson({{"lastSuccessAt", t.time}});
        EXPECT_EQ(read.lastSuccessAt, t.read);
    }
    // A JSON value that is not an object reads as an empty status, while a text field of the wrong
    // kind throws a FormatException naming the key and the kind found.
    EXPECT_EQ(AutoBackupStatus::fromJson(Json::array()), AutoBackupStatus());
    EXPECT_EQ(failureOf([] {
                  AutoBackupStatus::fromJson({{"lastFile", 3}});
              }),
              "FormatException: Automatic backup status \"lastFile\" must be a text, not number.");
    EXPECT_EQ(
        failureOf([] {
            AutoBackupStatus::fromJson({{"lastError", true}});
        }),
        "FormatException: Automatic backup status \"lastError\" must be a text, not boolean.");
}

// Failing means a failure with no success, or one strictly later than the success; equal or older
// failures do not count.
TEST(AutoBackupStatusJson, FailingMeansAFailureLaterThanTheLastSuccess) {
    const QDateTime t(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC);
    const auto status = [](std::optional<QDateTime> success, std::optional<QDateTime> failure) {
        AutoBackupStatus s;
        s.lastSuccessAt = success;
        s.lastFailureAt = failure;
        return s;
    };
    EXPECT_FALSE(status(std::nullopt, std::nullopt).isFailing());
    EXPECT_TRUE(status(std::nullopt, t).isFailing());
    EXPECT_TRUE(status(t, t.addSecs(1)).isFailing());
    EXPECT_FALSE(status(t.addSecs(1), t).isFailing());
    EXPECT_FALSE(status(t, std::nullopt).isFailing());
}

}  // namespace
