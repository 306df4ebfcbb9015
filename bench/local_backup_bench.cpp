// The staff's backup of a store after a year of trade (year_store.h) from snapshot to verified
// file on disk, and the next start's restore of that backup: verification, staging, the
// journalled swap and the finish.

#include "core/backup/backup_maintenance.h"
#include "core/backup/local_backup_service.h"
#include "core/backup/restore_startup.h"
#include "core/domain/id_generator.h"
#include "year_store.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>

using namespace quillo;
using namespace quillo::bench;

namespace {

// Times exportUnattended writing a whole-store backup of the year store to a new file in each
// iteration. The database is opened over the store's support folder, and the folder callback
// returns that same folder as an already-finished future. Each export is awaited with 600'000 as
// the await limit, and only three iterations are run.
void BM_LocalBackupExport(benchmark::State& state) {
    YearStore& s = yearStore();
    test::TempFolder out;
    auto db = AppDatabase::inFolder(s.support());
    BackupMaintenance maintenance;
    LocalBackupService service(
        *db, maintenance, [folder = s.support()] { return QtFuture::makeReadyFuture(folder); },
        storeNameOf);
    qint64 archiveBytes = 0;
    int run = 0;
    for (auto _ : state) {
        // Each run gets its own target name (year-0, year-1, year-2), so no export writes over an
        // earlier file.
        const QString target = out.file(QStringLiteral("year-%1.vornbackup").arg(run++));
        test::await(service.exportUnattended(target), 600'000);
        // Reading the size and deleting the file are left out of the timing. archiveBytes keeps
        // only the last run's size, which is reported in MiB (divided by 1,048,576).
        state.PauseTiming();
        archiveBytes = QFileInfo(target).size();
        QFile::remove(target);
        state.ResumeTiming();
    }
    // The database is closed after the loop and before the temp folder goes out of scope.
    test::await(db->close());
    state.counters["archive_MiB"] = archiveBytes / 1048576.0;
}
BENCHMARK(BM_LocalBackupExport)->Unit(benchmark::kMillisecond)->Iterations(3);

// Copies a folder tree recursively, rebuilding subfolders under the target, so that each restore
// run gets its own copy of the till.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyFolder(entry.filePath(), QDir(to).filePath(entry.fileName()));
        else
            QFile::copy(entry.filePath(), QDir(to).filePath(entry.fileName()));
    }
}

// The archive and its digest are built once, outside the timed loop. The snapshot is copied from
// the year store, packed with the support folder, and its digest is read back through
// inspectBytes. Each iteration then stages a fresh till and times only RestoreStartup::apply.
void BM_RestoreStartupApply(benchmark::State& state) {
    YearStore& s = yearStore();
    test::TempFolder scratch;
    const QString snapshot = scratch.file(QStringLiteral("snapshot.sqlite"));
    QFile::copy(s.store(), snapshot);
    const QByteArray archive = BackupCodec::packSnapshot(snapshot, s.support(), storeNameOf,
                                                         QDateTime::currentDateTimeUtc());
    const QString digest = BackupCodec::inspectBytes(archive, storeNameOf).summary.digest;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A till holding the same year of trade, with that backup staged.
        const QString support = scratch.file(QStringLiteral("till-%1").arg(run++));
        copyFolder(s.support(), support);
        QDir(support).mkpath(QStringLiteral("backups"));
        // A new UUID in the incoming file name keeps the name distinct on every run.
        // pending_restore.json then names this file and the archive's digest.
        const QString incoming =
            QStringLiteral("incoming-") + newUuidV4() + QStringLiteral(".vornbackup");
        QFile file(QDir(support).filePath(QStringLiteral("backups/") + incoming));
        file.open(QIODevice::WriteOnly);
        file.write(archive);
        file.close();
        QFile pending(QDir(support).filePath(QStringLiteral("pending_restore.json")));
        pending.open(QIODevice::WriteOnly);
        pending.write(QStringLiteral(R"({"incoming":"%1","digest":"%2","recovery":"r"})")
                          .arg(incoming, digest)
                          .toUtf8());
        pending.close();
        state.ResumeTiming();

        const std::optional<QString> message = RestoreStartup::apply(support, storeNameOf);
        // Keeps the returned message observable, so the call is not optimised away.
        benchmark::DoNotOptimize(message);

        state.PauseTiming();
        QDir(support).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["archive_MiB"] = archive.size() / 1048576.0;
}
BENCHMARK(BM_RestoreStartupApply)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
