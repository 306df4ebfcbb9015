#pragma once

// The peak resident memory of one operation: the process's high-water mark is reset before it,
// where the kernel allows that, and read after it. Free memory is handed back first, so that the
// figure is what the operation takes beyond what the process holds.

#include <malloc.h>

#include <fstream>
#include <string>

#include <QtGlobal>

namespace quillo::bench {

inline qint64 statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    return 0;
}

inline void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct PeakMemory {
    double peakMiB = 0;
    double aboveStartMiB = 0;
};

template <typename F>
PeakMemory measurePeak(F fn) {
    // Memory the set-up freed would otherwise be reused unseen, and the figure come out low.
    malloc_trim(0);
    resetPeak();
    const qint64 start = statusKiB("VmRSS");
    fn();
    const qint64 peak = statusKiB("VmHWM");
    return {peak / 1024.0, (peak - start) / 1024.0};
}

}  // namespace quillo::bench
