// Packing and verifying the backup of a store after a year of trade (year_store.h). Besides the
// time, each benchmark reports the archive size and the peak resident memory of the operation
// (the process's high-water mark is reset before it, where the kernel allows that).

#include "core/backup/backup_codec.h"
#include "year_store.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>

#include <fstream>
#include <random>
#include <string>

using namespace quillo;
using namespace quillo::bench;

namespace {

qint64 statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    return 0;
}

// Resets the resident high-water mark; the peak read afterwards is then this operation's.
void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct PeakMemory {
    double peakMiB = 0;
    double aboveStartMiB = 0;
};

template <typename F>
PeakMemory measurePeak(F fn) {
    resetPeak();
    const qint64 start = statusKiB("VmRSS");
    fn();
    const qint64 peak = statusKiB("VmHWM");
    return {peak / 1024.0, (peak - start) / 1024.0};
}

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
