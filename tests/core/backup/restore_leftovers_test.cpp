/*
 * Tests which leftovers of restores and exports RestoreLeftovers::pruneAt removes from a support
 * folder, judged against the fixed clock kNow. The fixture creates files, folders and dangling
 * links by name and backdates each to a chosen age. Each test then compares the removed paths the
 * sweep reports with what is left on disk.
 */
#include "core/backup/restore_leftovers.h"

#include "backup_fixture.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillo;
using namespace quillo::test;

namespace {

const QDateTime kNow(QDate(2026, 6, 30), QTime(12, 0), Qt::UTC);
constexpr qint64 kDay = 86'400;

// id(3) gives 00000000-0000-4000-8000-000000000003: the number zero-padded to twelve digits in the
// last group.
QString id(int n) {
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

class RestoreLeftoversTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(support()).mkpath(QStringLiteral("backups")); }
    void TearDown() override {
        // Clears the flag so the temporary folder can be deleted.
        for (const QString& path : immutable_) setImmutable(path, false);
    }
    QString support() const { return folder_.path(); }
    QString path(const QString& name) const { return QDir(support()).filePath(name); }

    // Sets the entry's modification time `seconds` before now, links not followed.
    static void age(const QString& path, qint64 seconds) {
        // Access and modification times are both set; 40 * kDay, for example, puts them 3,456,000
        // seconds before kNow.
        const timespec when{static_cast<time_t>(kNow.toSecsSinceEpoch() - seconds), 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
            0)
            << path.toStdString();
    }
    QString file(const QString& name, qint64 seconds) {
        writeFile(path(name), "x");
        age(path(name), seconds);
        return path(name);
    }
    QString folder(const QString& name, qint64 seconds) {
        QDir(support()).mkpath(name + "/inside");
        writeFile(path(name + "/inside/data"), "x");
        // Aged last, because creating inside changes the folder's time.
        age(path(name), seconds);
        return path(name);
    }
    QString link(const QString& name, qint64 seconds) {
        ::symlink("/nowhere", QFile::encodeName(path(name)).constData());
        age(path(name), seconds);
        return path(name);
    }
    QStringList prune() { return RestoreLeftovers::pruneAt(support(), kNow).removed; }

    TempFolder folder_;
    QStringList immutable_;
};

TEST_F(RestoreLeftoversTest, KeepsTheNewestTwoAndRemovesOnlyOldOnes) {
    const QString days40 = file("backups/recovery-" + id(1) + ".vornbackup", 40 * kDay);
    const QString days35 = file("backups/recovery-" + id(2) + ".vornbackup", 35 * kDay);
    file("backups/recovery-" + id(3) + ".vornbackup", 31 * kDay);
    // Of 40, 35 and 31 days only the oldest goes: the two newest stay, although the next step
    // shows that 35 days is old enough to go.
    EXPECT_EQ(prune(), QStringList{days40});

    file("backups/recovery-" + id(1) + ".vornbackup", 40 * kDay);
    file("backups/recovery-" + id(4) + ".vornbackup", 10 * kDay);
    // Now 10 and 31 days are the newest two, so the 35-day file goes as well as the recreated
    // 40-day one.
    EXPECT_EQ(prune(), (QStringList{days35, days40}));
    EXPECT_EQ(
        QDir(path("backups")).entryList(QDir::Files),
        (QStringList{"recovery-" + id(3) + ".vornbackup", "recovery-" + id(4) + ".vornbackup"}));
}

TEST_F(RestoreLeftoversTest, SweepsEveryKindInOrder) {
    const QString incoming = file("backups/incoming-" + id(1) + ".vornbackup", 31 * kDay);
    file("backups/incoming-" + id(2) + ".vornbackup", 32 * kDay);
    file("backups/incoming-" + id(3) + ".vornbackup", 33 * kDay);
    folder("restore-rollback-" + id(1), 60 * kDay);
    folder("restore-rollback-" + id(2), 50 * kDay);
    const QString rollback = folder("restore-rollback-" + id(3), 70 * kDay);
    file("cancelled-restore-" + id(1) + ".json", 40 * kDay);
    file("cancelled-restore-" + id(2) + ".json", 41 * kDay);
    const QString cancelled = file("cancelled-restore-" + id(3) + ".json", 42 * kDay);
    const QString stage = folder("restore-stage-" + id(1), 2 * kDay);
    folder("restore-stage-" + id(2), 20 * 3600);

    // Kinds come out in this order: incoming, rollback, cancelled, stage. Of each three only the
    // oldest goes (33, 70 and 42 days), and a stage goes at two days but not at twenty hours.
    EXPECT_EQ(prune(), (QStringList{path("backups/incoming-" + id(3) + ".vornbackup"), rollback,
                                    cancelled, stage}));
    EXPECT_TRUE(QFile::exists(incoming));
    EXPECT_TRUE(QFile::exists(path("restore-stage-" + id(2) + "/inside/data")));
}

// An export killed half-way leaves a whole copy of the store; the next start removes it at once,
// but never the snapshot of an export this process is making.
TEST_F(RestoreLeftoversTest, AKilledExportsSnapshotIsRemovedAtTheNextStart) {
    const QString killed = folder("export-snapshot-4000001-a1B2c3", 0);
    const QString ownTemplate = RestoreLeftovers::exportSnapshotTemplate(support());
    // Replaces the template's six X's with a fixed suffix, giving a folder named as this process's
    // own export snapshot would be.
    const QString own = folder(QFileInfo(ownTemplate).fileName().replace("XXXXXX", "z9Y8x7"), 0);
    const QString strayFile = file("export-snapshot-4000002-q1w2e3", kDay);

    EXPECT_EQ(prune(), QStringList{killed});
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(strayFile)) << "only folders are export snapshots";
}

TEST_F(RestoreLeftoversTest, EntriesOfAnotherKindOrNameAreLeftAlone) {
    file("backups/recovery-" + id(1) + ".vornbackup", 1 * kDay);
    file("backups/recovery-" + id(2) + ".vornbackup", 2 * kDay);
    folder("backups/recovery-" + id(3) + ".vornbackup", 90 * kDay);
    link("backups/recovery-" + id(4) + ".vornbackup", 90 * kDay);
    file("restore-stage-" + id(1), 90 * kDay);
    link("restore-stage-" + id(2), 90 * kDay);
    // Each entry differs from a swept one only in type or name: a folder or link for a recovery
    // file, a file or link for a stage, capital letters in the id, a suffix, or an extra
    // extension.
    folder("restore-stage-ABCDEF00-0000-4000-8000-000000000003", 90 * kDay);
    folder("restore-stage-" + id(4) + "-old", 90 * kDay);
    file("backups/recovery-" + id(5) + ".vornbackup.tmp", 90 * kDay);
    const QStringList before =
        QDir(support()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    EXPECT_TRUE(prune().isEmpty());
    EXPECT_EQ(QDir(support()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              before);
    // All five entries stay in backups too.
    EXPECT_EQ(QDir(path("backups"))
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              5);
}

TEST_F(RestoreLeftoversTest, NothingIsPrunedWhileARestoreIsStagedOrJournalled) {
    for (const char* handOver : {"pending_restore.json", "restore_journal.json"}) {
        SCOPED_TRACE(handOver);
        // Nine days is past the two days at which SweepsEveryKindInOrder sees a stage removed.
        folder("restore-stage-" + id(1), 9 * kDay);
        link(handOver, 0);  // as anything: even a dangling link counts
        EXPECT_TRUE(prune().isEmpty());
        EXPECT_TRUE(QFile::exists(path("restore-stage-" + id(1) + "/inside/data")));
        QFile::remove(path(handOver));
    }
}

TEST_F(RestoreLeftoversTest, AnEntryThatCannotBeDeletedIsSkipped) {
    const QString held = folder("restore-rollback-" + id(1), 90 * kDay);
    folder("restore-rollback-" + id(2), 1 * kDay);
    folder("restore-rollback-" + id(3), 2 * kDay);
    const QString cancelled = file("cancelled-restore-" + id(1) + ".json", 50 * kDay);
    file("cancelled-restore-" + id(2) + ".json", 1 * kDay);
    file("cancelled-restore-" + id(3) + ".json", 2 * kDay);
    // The flag goes on the file inside, so deleting the folder's contents fails.
    if (!setImmutable(held + "/inside/data", true))
        GTEST_SKIP() << "the file system cannot hold a file against deletion";
    immutable_ << held + "/inside/data";
    // Aged again after the flag is set, so the folder is 90 days old when pruned.
    age(held, 90 * kDay);

    // The held rollback is the oldest and would go; it is skipped without stopping the sweep,
    // which still removes the 50-day cancelled file.
    EXPECT_EQ(prune(), QStringList{cancelled});
    EXPECT_TRUE(QFile::exists(held + "/inside/data"));
}

TEST_F(RestoreLeftoversTest, RunsOnABackgroundWorker) {
    const QString stage = folder("restore-stage-" + id(1), 400 * kDay);
    // prune takes no time and returns a result for await; a stage aged 400 days is removed there
    // too.
    EXPECT_EQ(await(RestoreLeftovers::prune(support())).removed, QStringList{stage});
}

}  // namespace
