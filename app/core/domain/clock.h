#pragma once

#include <QDateTime>

#include <memory>

namespace quillo {

// Time comes from here, never from QDateTime::currentDateTime() in business code, so tests can
// fix it. now() is local wall time; monotonicMs() never jumps and suits lock-outs and timeouts.
// An implementation says whether it may be read from two threads at once: the program's one clock
// is read on the UI thread and on the database worker (product events take their time there).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 monotonicMs() const = 0;
};

// Thread-safe: it reads the system's clocks and keeps no state.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};

// A clock that moves only when told; advance() moves wall time and monotonic time together.
// Not thread-safe: a test moves it and reads it on one thread.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    QDateTime now() const override { return now_; }
    qint64 monotonicMs() const override { return monotonic_; }
    void set(const QDateTime& now) { now_ = now; }
    void advanceMs(qint64 ms);

private:
    QDateTime now_;
    qint64 monotonic_ = 1'000'000;
};

}  // namespace quillo
