// Packing and verifying the backup of a store after a year of trade (year_store.h). Besides the
// time, each benchmark reports the archive size and the peak resident memory of the operation
// (the process's high-water mark is reset before it, where the kernel allows that).

#include "core/backup/backup_codec.h"
#include "peak_memory.h"
#include "year_store.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>

#include <random>

using namespace quillo;
using namespace quillo::bench;

namespace {

void freshSnapshot(const YearStore& s) {
    QFile::remove(s.snapshot());
    QFile::copy(s.store(), s.snapshot());
}

void BM_BackupPackSnapshot(benchmark::State& state) {
    YearStore& s = yearStore();
    PeakMemory peak;
    qint64 archiveBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshSnapshot(s);
        state.ResumeTiming();
        peak = measurePeak([&] {
            const QByteArray archive = BackupCodec::packSnapshot(
                s.snapshot(), s.support(), storeNameOf, QDateTime::currentDateTimeUtc());
            archiveBytes = archive.size();
        });
    }
    state.counters["archive_MiB"] = archiveBytes / 1048576.0;
    state.counters["peak_rss_MiB"] = peak.peakMiB;
    state.counters["peak_above_start_MiB"] = peak.aboveStartMiB;
}
BENCHMARK(BM_BackupPackSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupInspectBytes(benchmark::State& state) {
    YearStore& s = yearStore();
    freshSnapshot(s);
    const QByteArray archive = BackupCodec::packSnapshot(s.snapshot(), s.support(), storeNameOf,
                                                         QDateTime::currentDateTimeUtc());
    PeakMemory peak;
    for (auto _ : state) {
        peak = measurePeak([&] {
            const VerifiedBackup verified = BackupCodec::inspectBytes(archive, storeNameOf);
            benchmark::DoNotOptimize(verified.summary.digest.size());
        });
    }
    state.counters["archive_MiB"] = archive.size() / 1048576.0;
    state.counters["peak_rss_MiB"] = peak.peakMiB;
    state.counters["peak_above_start_MiB"] = peak.aboveStartMiB;
}
BENCHMARK(BM_BackupInspectBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
