/*
 * Checks that a restore killed after any one of its file moves is rolled back at the next start,
 * while an unkilled restore leaves the new store. Each run rebuilds the same live store and
 * pending restore in folder_ from backup bytes kept in scratch_. It then starts a separate child
 * program on that folder and reads its exit status and output.
 */
#include "backup_fixture.h"
#include "restore_fixture.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// The live store and the backup leave six moves to the swap: three targets out, three in.
constexpr int kSwapMoves = 6;

struct ChildRun {
    QProcess::ExitStatus status;
    QString output;
};

class RestoreCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        backup_ = makeBackupBytes(scratch_.path(), QStringLiteral("Backup Shop"));
    }
    QString support() const { return folder_.file(QStringLiteral("support")); }

    // The same staged restore on the same path each time, so the restored files match.
    TargetFiles stageAgain() {
        QDir(support()).removeRecursively();
        QDir().mkpath(support());
        makeLiveStore(support());
        stagePending(support(), backup_);
        return targetFilesIn(support());
    }

    ChildRun runChild(int killAfterMove) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Zero leaves the variable out, so the child restores without being killed.
        if (killAfterMove > 0)
            environment.insert(QStringLiteral("QUILLO_TEST_KILL_AFTER_MOVE"),
                               QString::number(killAfterMove));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(QUILLO_RESTORE_CRASH_CHILD), {support()});
        // gtest's ASSERT cannot return from a function that returns a value, so a timeout is only
        // recorded, and the status and output are still returned.
        EXPECT_TRUE(child.waitForFinished(60'000));
        return {child.exitStatus(),
                QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed()};
    }

    TempFolder scratch_;
    TempFolder folder_;
    QByteArray backup_;
};

TEST_F(RestoreCrashTest, AKilledStartLeavesTheWholeOldOrTheWholeNewStore) {
    stageAgain();
    const ChildRun whole = runChild(0);
    ASSERT_EQ(whole.status, QProcess::NormalExit);
    ASSERT_TRUE(whole.output.startsWith("Restored Backup Shop.")) << whole.output.toStdString();
    const TargetFiles restored = targetFilesIn(support());

    // Seven runs: kills after moves one through six, and a seventh whose kill count is never
    // reached, so the child finishes normally with the new store in place.
    for (int killAt = 1; killAt <= kSwapMoves + 1; ++killAt) {
        SCOPED_TRACE(killAt);
        const TargetFiles previous = stageAgain();
        const ChildRun cut = runChild(killAt);
        const bool killed = killAt <= kSwapMoves;
        EXPECT_EQ(cut.status, killed ? QProcess::CrashExit : QProcess::NormalExit);
        if (killed) {
            const ChildRun next = runChild(0);
            EXPECT_EQ(next.output,
                      "An interrupted restore was rolled back. Your previous store data was "
                      "recovered; recovery files were retained.");
            EXPECT_EQ(targetFilesIn(support()), previous);
        } else {
            EXPECT_EQ(targetFilesIn(support()), restored);
        }
        // With nothing left pending, a further start must report nothing and leave the files as
        // they are.
        const TargetFiles settled = targetFilesIn(support());
        EXPECT_EQ(runChild(0).output, "<nothing>");
        EXPECT_EQ(targetFilesIn(support()), settled);
    }
}

}  // namespace
