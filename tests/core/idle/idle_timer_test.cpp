/*
 * Checks IdleTimer, which listens to a UserActivity and calls its callback once when a set timeout
 * passes with no activity. Time is driven by a FakeTimerFactory, whose advance moves the clock and
 * whose pendingCount shows whether a count is running. Each notification restarts the count, and a
 * non-positive timeout switches it off. dispose or destruction detaches the timer from the
 * activity.
 */
#include "core/idle/idle_timer.h"
#include "core/domain/timer_factory.h"
#include "core/idle/user_activity.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace std::chrono_literals;

namespace {

// activity and timers are declared before timer, so both are built before it and outlive it, since
// the timer is constructed from both.
class IdleTimerTest : public ::testing::Test {
protected:
    UserActivity activity;
    std::shared_ptr<FakeTimerFactory> timers = std::make_shared<FakeTimerFactory>();
    int timeouts = 0;
    IdleTimer timer{activity, [this] { ++timeouts; }, timers};
};

}  // namespace

TEST_F(IdleTimerTest, WithoutATimeoutActivityStartsNothing) {
    activity.notify();
    timer.reset();
    EXPECT_EQ(timers->pendingCount(), 0);
    timers->advance(24h);
    EXPECT_EQ(timeouts, 0);
}

// Fires at exactly 5 minutes, not 1 ms before, and stays quiet after firing until new activity
// arrives.
TEST_F(IdleTimerTest, FiresOnceAfterAQuietSpellAndDoesNotRestartByItself) {
    timer.setTimeout(5min);
    timers->advance(5min - 1ms);
    EXPECT_EQ(timeouts, 0);
    timers->advance(1ms);
    EXPECT_EQ(timeouts, 1);
    timers->advance(1h);
    EXPECT_EQ(timeouts, 1);

    // The next activity (typing the PIN on the lock screen) starts a new count.
    activity.notify();
    timers->advance(5min);
    EXPECT_EQ(timeouts, 2);
}

// Twelve minutes pass without firing because each notify restarts the count; it fires 5 minutes
// after the last notify and leaves no pending timer.
TEST_F(IdleTimerTest, EveryActivityRestartsTheCount) {
    timer.setTimeout(5min);
    timers->advance(4min);
    activity.notify();
    timers->advance(4min);
    activity.notify();
    timers->advance(4min);
    EXPECT_EQ(timeouts, 0);
    timers->advance(1min);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(timers->pendingCount(), 0);
}

// 3 + 2 minutes still fires because repeating 5 min keeps the running count. Setting 4 min after 3
// minutes starts a fresh 4-minute count, firing 7 minutes after the notify.
TEST_F(IdleTimerTest, SettingTheSameTimeoutAgainDoesNotRestartTheCount) {
    timer.setTimeout(5min);
    timers->advance(3min);
    timer.setTimeout(5min);
    timers->advance(2min);
    EXPECT_EQ(timeouts, 1);

    // A different value does restart it.
    activity.notify();
    timers->advance(3min);
    timer.setTimeout(4min);
    timers->advance(3min);
    EXPECT_EQ(timeouts, 1);
    timers->advance(1min);
    EXPECT_EQ(timeouts, 2);
}

TEST_F(IdleTimerTest, ZeroOrNegativeMeansNoTimer) {
    for (const std::chrono::milliseconds off : {0ms, -1ms, std::chrono::milliseconds(-5min)}) {
        timer.setTimeout(off);
        EXPECT_EQ(timer.timeout(), std::nullopt);
        EXPECT_EQ(timers->pendingCount(), 0);
    }
    timer.setTimeout(5min);
    EXPECT_EQ(timers->pendingCount(), 1);
    // Switching the lock off cancels the running count.
    timer.setTimeout(0ms);
    EXPECT_EQ(timers->pendingCount(), 0);
    timers->advance(1h);
    EXPECT_EQ(timeouts, 0);
}

TEST_F(IdleTimerTest, AfterDisposeActivityNoLongerReachesTheTimer) {
    timer.setTimeout(5min);
    timer.dispose();
    EXPECT_EQ(timers->pendingCount(), 0);
    activity.notify();
    EXPECT_EQ(timers->pendingCount(), 0);
    timers->advance(1h);
    EXPECT_EQ(timeouts, 0);
}

// The callback may destroy its own timer, and afterwards activity must start no count, so the
// destroyed timer is no longer listening.
TEST_F(IdleTimerTest, TheTimeoutCallbackMayDestroyTheTimer) {
    std::unique_ptr<IdleTimer> own;
    own = std::make_unique<IdleTimer>(
        activity, [&] { own.reset(); }, timers);
    own->setTimeout(1min);
    timers->advance(1min);
    EXPECT_EQ(own, nullptr);
    activity.notify();
    EXPECT_EQ(timers->pendingCount(), 0);
}

// The first listener removes the second before it runs, so second is skipped. Removing an unknown
// id does nothing, and the next notify calls first and third, giving 4 entries.
TEST(UserActivityTest, ListenersRunInOrderAndMayLeaveWhileNotified) {
    UserActivity activity;
    QStringList calls;
    UserActivity::ListenerId second = 0;
    activity.addListener([&] {
        calls << QStringLiteral("first");
        activity.removeListener(second);
    });
    second = activity.addListener([&] { calls << QStringLiteral("second"); });
    activity.addListener([&] { calls << QStringLiteral("third"); });

    activity.notify();
    EXPECT_EQ(calls, (QStringList{"first", "third"}));
    activity.removeListener(12345);
    activity.notify();
    EXPECT_EQ(calls.size(), 4);
}
