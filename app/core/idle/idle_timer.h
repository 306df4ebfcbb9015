#pragma once

#include "core/domain/timer_factory.h"
#include "core/idle/user_activity.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quillo {

// A one-shot time-out restarted by every user activity: the till's auto-lock. It fires once
// after a quiet spell and does not restart by itself; the next activity starts a new count.
class IdleTimer {
public:
    using Duration = std::chrono::milliseconds;

    // Starts with no time-out and listens to the activity at once.
    IdleTimer(UserActivity& activity, std::function<void()> onTimeout,
              std::shared_ptr<TimerFactory> timers = std::make_shared<QtTimerFactory>());
    ~IdleTimer();
    IdleTimer(const IdleTimer&) = delete;
    IdleTimer& operator=(const IdleTimer&) = delete;

    std::optional<Duration> timeout() const { return timeout_; }
    // Zero or less means no timer. Setting the current value again leaves a running count alone.
    void setTimeout(std::optional<Duration> timeout);

    // Cancels the running count and, when a time-out is set, starts a new one.
    void reset();
    // Cancels the count and stops listening; further activity is ignored.
    void dispose();

private:
    UserActivity* activity_;
    std::function<void()> onTimeout_;
    std::shared_ptr<TimerFactory> timers_;
    std::optional<Duration> timeout_;
    std::unique_ptr<OneShotTimer> timer_;
    std::optional<UserActivity::ListenerId> listener_;
};

}  // namespace quillo
