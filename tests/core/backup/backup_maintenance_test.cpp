/*
 * Checks BackupMaintenance's lock states and RestoreStartup::cancelUnapplied. begin locks until
 * finish; finish(true) leaves a staged restore that keeps refusing normal access. Cancelling moves
 * pending_restore.json aside under a random name, unless a restore journal shows that recovery is
 * still unfinished.
 */
#include "core/backup/backup_maintenance.h"
#include "core/backup/restore_startup.h"
#include "core/domain/errors.h"

#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// "" when normal access is allowed, else the refusal's display text.
QString refusalOf(const BackupMaintenance& maintenance) {
    try {
        maintenance.requireNormalAccess();
        return {};
    } catch (const StateError& error) {
        return error.displayText();
    }
}

// Writes "{}" so the file exists with content.
void touch(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("{}");
}

}  // namespace

// changed fires once on begin; a refused second begin adds none. By the end, four emissions have
// been seen from the first begin through finish(true).
TEST(BackupMaintenanceTest, RefusesProtectedWorkWhileBusyOrOnceARestoreIsStaged) {
    BackupMaintenance maintenance;
    QSignalSpy changed(&maintenance, &BackupMaintenance::changed);
    EXPECT_EQ(refusalOf(maintenance), QString());

    maintenance.begin();
    EXPECT_TRUE(maintenance.busy());
    EXPECT_EQ(refusalOf(maintenance),
              QStringLiteral("Bad state: Store data is locked for backup/restore. Please wait."));
    // A second export or staging is refused the same way and changes nothing.
    EXPECT_THROW(maintenance.begin(), StateError);
    EXPECT_EQ(changed.count(), 1);

    maintenance.finish();
    EXPECT_FALSE(maintenance.busy());
    EXPECT_EQ(refusalOf(maintenance), QString());

    maintenance.begin();
    maintenance.setMessage(QStringLiteral("Restore staged."));
    maintenance.finish(true);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_FALSE(maintenance.busy());
    EXPECT_TRUE(maintenance.stagedRestore());
    EXPECT_EQ(maintenance.message(), QStringLiteral("Restore staged."));
    EXPECT_EQ(
        refusalOf(maintenance),
        QStringLiteral("Bad state: Store data is locked for backup/restore. Restart the app."));
    // Even once no longer busy, a staged restore refuses any new begin.
    EXPECT_THROW(maintenance.begin(), StateError);
}

// An empty folder is left empty; while a journal exists, cancelling throws and keeps the pending
// file; otherwise the pending file is renamed.
TEST(RestoreStartupTest, CancellingSetsAStagedRestoreAsideUnlessAJournalExists) {
    TempFolder temp;
    QDir folder(temp.path());
    RestoreStartup::cancelUnapplied(temp.path());
    EXPECT_TRUE(folder.entryList(QDir::Files | QDir::Hidden).isEmpty());

    touch(folder.filePath(QStringLiteral("pending_restore.json")));
    touch(folder.filePath(QStringLiteral("restore_journal.json")));
    try {
        RestoreStartup::cancelUnapplied(temp.path());
        FAIL() << "cancelled while a journal exists";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Recovery must finish before cancelling a restore."));
    }
    EXPECT_TRUE(folder.exists(QStringLiteral("pending_restore.json")));

    folder.remove(QStringLiteral("restore_journal.json"));
    RestoreStartup::cancelUnapplied(temp.path());
    // Only the renamed file remains; the journal was removed by hand above.
    const QStringList left = folder.entryList(QDir::Files);
    ASSERT_EQ(left.size(), 1);
    // The name carries a version 4 UUID: the version digit is 4 and the variant digit is one of 8,
    // 9, a or b.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral(
                        "^cancelled-restore-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                        "[0-9a-f]{12}\\.json$"))
                    .match(left.first())
                    .hasMatch())
        << left.first().toStdString();
}
