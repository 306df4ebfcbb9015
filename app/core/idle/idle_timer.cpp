/*
 * Restarts a one-shot count through the TimerFactory whenever UserActivity notifies, and calls
 * onTimeout when a count runs out. dispose, also run by the destructor, cancels the count and
 * unsubscribes.
 */
#include "core/idle/idle_timer.h"

namespace quillo {

IdleTimer::IdleTimer(UserActivity& activity, std::function<void()> onTimeout,
                     std::shared_ptr<TimerFactory> timers)
    : activity_(&activity), onTimeout_(std::move(onTimeout)), timers_(std::move(timers)) {
    // The listener captures this, so dispose must remove it before the timer is destroyed.
    listener_ = activity_->addListener([this] { reset(); });
}

IdleTimer::~IdleTimer() {
    dispose();
}

void IdleTimer::setTimeout(std::optional<Duration> timeout) {
    // A non-positive value counts as no time-out: setTimeout(0 ms) after setTimeout(nullopt)
    // changes nothing and returns early.
    if (timeout && timeout->count() <= 0) timeout.reset();
    if (timeout == timeout_) return;
    timeout_ = timeout;
    reset();
}

void IdleTimer::reset() {
    timer_.reset();
    if (!timeout_) return;
    timer_ = timers_->singleShot(*timeout_, [this] {
        // The callback may dispose of this timer; nothing of it is touched afterwards.
        auto onTimeout = onTimeout_;
        if (onTimeout) onTimeout();
    });
}

void IdleTimer::dispose() {
    timer_.reset();
    if (listener_) {
        activity_->removeListener(*listener_);
        listener_.reset();
    }
}

}  // namespace quillo
