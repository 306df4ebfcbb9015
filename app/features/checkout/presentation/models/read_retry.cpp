/*
 * Tracks, for each source, whether its last read failed and whether a read is in flight, and keeps
 * one single-shot timer armed while any source fails. succeeded and failed update a source's state
 * and then arm or drop the timer; the timer calls readFailing, which reads the idle failing
 * sources and calls keepPeriod again.
 */
#include "features/checkout/presentation/models/read_retry.h"

#include <algorithm>

namespace quillo {

ReadRetry::ReadRetry(std::shared_ptr<TimerFactory> timers, std::function<void(Source)> read)
    : timers_(std::move(timers)), read_(std::move(read)) {}

void ReadRetry::succeeded(Source source) {
    state(source) = State{};
    keepPeriod();
}

void ReadRetry::failed(Source source) {
    // Clearing inFlight lets the next readFailing ask this source again.
    state(source) = State{.failing = true, .inFlight = false};
    keepPeriod();
}

void ReadRetry::readFailing() {
    if (stopped_) return;
    for (const Source source : {Source::shift, Source::promotions, Source::config}) {
        State& s = state(source);
        if (!s.failing || s.inFlight) continue;
        s.inFlight = true;
        read_(source);
    }
    keepPeriod();
}

void ReadRetry::stop() {
    stopped_ = true;
    period_.reset();
}

bool ReadRetry::anyFailing() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.failing; });
}

void ReadRetry::keepPeriod() {
    if (stopped_ || !anyFailing()) {
        period_.reset();
        return;
    }
    if (period_ && period_->isActive()) return;
    period_ = timers_->singleShot(kPeriod, [this] { readFailing(); });
}

}  // namespace quillo
