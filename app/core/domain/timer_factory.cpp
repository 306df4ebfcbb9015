/*
 * Supplies one-shot timers two ways: QtOneShot wraps a parentless QTimer on the calling thread,
 * while the fake factory keeps each timer's callback, due time and start order in a State shared
 * with the handle it returns. A handle cancels either by stopping its QTimer or by clearing the
 * shared active flag. advance walks the fake timers in due order and moves the fake clock to each
 * due time before firing, so a callback sees the time it was due.
 */
#include "core/domain/timer_factory.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace quillo {

namespace {

class QtOneShot final : public OneShotTimer {
public:
    // The QTimer is also the connection's context, so the callback goes away together with the
    // timer once the timer is deleted.
    QtOneShot(std::chrono::milliseconds delay, std::function<void()> fire) : timer_(new QTimer) {
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::CoarseTimer);
        QObject::connect(timer_.data(), &QTimer::timeout, timer_.data(),
                         [fire = std::move(fire)] { fire(); });
        timer_->start(delay);
    }
    ~QtOneShot() override {
        // The timer may be the one emitting right now (a callback that restarts its own count),
        // so it is stopped at once and deleted from the event loop.
        if (!timer_) return;
        timer_->stop();
        timer_->disconnect();
        timer_->deleteLater();
    }
    void cancel() override {
        // Only stops the timer; the timer is deleted when the handle is destroyed.
        if (timer_) timer_->stop();
    }
    bool isActive() const override { return timer_ && timer_->isActive(); }

private:
    QPointer<QTimer> timer_;
};

}  // namespace

std::unique_ptr<OneShotTimer> QtTimerFactory::singleShot(std::chrono::milliseconds delay,
                                                         std::function<void()> fire) {
    return std::make_unique<QtOneShot>(delay, std::move(fire));
}

class FakeTimerFactory::Timer final : public OneShotTimer {
public:
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Timer() override { cancel(); }
    void cancel() override { state_->active = false; }
    bool isActive() const override { return state_->active; }

private:
    std::shared_ptr<State> state_;
};

FakeTimerFactory::FakeTimerFactory(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {}

std::unique_ptr<OneShotTimer> FakeTimerFactory::singleShot(std::chrono::milliseconds delay,
                                                           std::function<void()> fire) {
    auto state = std::make_shared<State>();
    state->fire = std::move(fire);
    // A negative delay counts as 0, so the timer is due at once; order breaks ties between timers
    // due at the same time, the first started first.
    state->dueMs = clock_->monotonicMs() + std::max<qint64>(0, delay.count());
    state->order = ++started_;
    timers_.push_back(state);
    return std::make_unique<Timer>(state);
}

void FakeTimerFactory::advance(std::chrono::milliseconds by) {
    const qint64 target = clock_->monotonicMs() + by.count();
    for (;;) {
        // Cancelled and already fired timers drop out before the next due one is picked.
        std::erase_if(timers_, [](const auto& t) { return !t->active; });
        auto next =
            std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
                return a->dueMs != b->dueMs ? a->dueMs < b->dueMs : a->order < b->order;
            });
        if (next == timers_.end() || (*next)->dueMs > target) break;
        std::shared_ptr<State> due = *next;
        // Example: with timers due at 50 and 100 and an advance of 200 from 0, the clock reads 50
        // and then 100 as each fires, and it ends at 200.
        clock_->advanceMs(std::max<qint64>(0, due->dueMs - clock_->monotonicMs()));
        due->active = false;
        // A callback may start or cancel timers; the loop looks again afterwards.
        due->fire();
    }
    clock_->advanceMs(target - clock_->monotonicMs());
}

int FakeTimerFactory::pendingCount() const {
    return static_cast<int>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->active; }));
}

}  // namespace quillo
