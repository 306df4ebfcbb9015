/*
 * Reads the system clocks, and steps the fake clock's wall time and monotonic time by the same
 * amount.
 */
#include "core/domain/clock.h"

#include <QElapsedTimer>

namespace quillo {

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const {
    // The timer starts on the first call, so the first reading is near zero. A function-local
    // static is initialised only once, even across threads.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

void FakeClock::advanceMs(qint64 ms) {
    now_ = now_.addMSecs(ms);
    monotonic_ += ms;
}

}  // namespace quillo
