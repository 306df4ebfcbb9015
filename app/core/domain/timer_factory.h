#pragma once

#include "core/domain/clock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quillo {

// A started one-shot timer. Destroying it cancels it.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Where delays come from, so that tests move time instead of waiting for it.
class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    // Calls `fire` once after `delay` on the calling thread, unless cancelled first.
    virtual std::unique_ptr<OneShotTimer> singleShot(std::chrono::milliseconds delay,
                                                     std::function<void()> fire) = 0;
};

// Real timers of the calling thread's event loop.
class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<OneShotTimer> singleShot(std::chrono::milliseconds delay,
                                             std::function<void()> fire) override;
};

// Timers that fire only when the test advances its fake clock.
class FakeTimerFactory final : public TimerFactory {
public:
    explicit FakeTimerFactory(std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>());

    std::unique_ptr<OneShotTimer> singleShot(std::chrono::milliseconds delay,
                                             std::function<void()> fire) override;

    // Moves the clock forward, firing every timer that falls due on the way, in due order.
    void advance(std::chrono::milliseconds by);
    int pendingCount() const;
    const std::shared_ptr<FakeClock>& clock() const { return clock_; }

private:
    struct State {
        std::function<void()> fire;
        qint64 dueMs = 0;
        quint64 order = 0;
        bool active = true;
    };
    class Timer;

    std::shared_ptr<FakeClock> clock_;
    std::vector<std::shared_ptr<State>> timers_;
    quint64 started_ = 0;
};

}  // namespace quillo
