#pragma once

#include "core/domain/timer_factory.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace quillo {

// The selling screen's live reads that failed, read again until they are read well. A live query
// that fails stays registered but runs again only after a write to its tables, which may not come
// all day; so while a read stands failed it is read again on a period of its own and whenever
// the session asks (a sale begins, staff press the shift chip). A source never has two reads in
// flight: a store that answers slowly is not asked again before it has answered.
class ReadRetry {
public:
    enum class Source { shift, promotions, config };

    // Long beside a read, which gives up after the store's busy time-out, and short beside a
    // sale, so a passing fault is gone from the cart before the next customer.
    static constexpr std::chrono::seconds kPeriod{30};

    // `read` starts one read of a source; its answer comes back through succeeded or failed.
    ReadRetry(std::shared_ptr<TimerFactory> timers, std::function<void(Source)> read);

    bool failing(Source source) const { return state(source).failing; }
    // A read of the source answered, well or not.
    void succeeded(Source source);
    void failed(Source source);
    // Reads each failing source that has no read in flight.
    void readFailing();
    // No more reads, for a session that ends.
    void stop();

private:
    struct State {
        bool failing = false;
        bool inFlight = false;
    };
    State& state(Source source) { return states_[static_cast<std::size_t>(source)]; }
    const State& state(Source source) const { return states_[static_cast<std::size_t>(source)]; }
    bool anyFailing() const;
    // The period runs while a read stands failed, and stops with the last one.
    void keepPeriod();

    std::shared_ptr<TimerFactory> timers_;
    std::function<void(Source)> read_;
    std::array<State, 3> states_{};
    std::unique_ptr<OneShotTimer> period_;
    bool stopped_ = false;
};

}  // namespace quillo
