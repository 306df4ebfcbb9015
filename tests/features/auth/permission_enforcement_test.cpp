/*
 * Checks enforceAccess through a subclass whose write() awaits the check before counting. With no
 * accessGuard the write runs. A passing guard is called once per write. A guard that refuses after
 * suspending, or one that throws before any task exists, passes its exception to the caller
 * unchanged and leaves writes at zero.
 */
#include "features/auth/application/permission_enforcement.h"

#include "core/domain/errors.h"
#include "support/await.h"

#include <qcoro/qcorotimer.h>
#include <QTimer>

#include <gtest/gtest.h>

namespace quillo {
namespace {

// A guarded writer as the repositories are: the check comes first.
class GuardedCounter : public PermissionEnforcement {
public:
    QCoro::Task<> write() {
        // The counter only moves once the awaited guard task has finished without throwing.
        QCoro::Task<> access = enforceAccess();
        co_await access;
        ++writes;
    }
    int writes = 0;
};

QCoro::Task<> refuseLater(int* calls) {
    ++*calls;
    QTimer timer;
    timer.setSingleShot(true);
    // The one-millisecond timer makes the guard suspend before it throws, so the refusal arrives
    // through a resumed coroutine rather than the first call.
    timer.start(1);
    co_await timer;
    throw StateError(
        QStringLiteral("Access denied: Store settings. Ask an administrator to "
                       "update your permissions."));
}

QCoro::Task<> allow(int* calls) {
    ++*calls;
    co_return;
}

TEST(PermissionEnforcementTest, WithoutGuardRunsUnchecked) {
    GuardedCounter repo;
    test::await(repo.write());
    EXPECT_EQ(repo.writes, 1);
}

TEST(PermissionEnforcementTest, PassingGuardLetsTheWriteRun) {
    GuardedCounter repo;
    int calls = 0;
    repo.accessGuard = [&calls] { return allow(&calls); };
    test::await(repo.write());
    test::await(repo.write());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(repo.writes, 2);
}

TEST(PermissionEnforcementTest, RefusalReachesTheCallerUnchangedAndNothingRuns) {
    GuardedCounter repo;
    int calls = 0;
    repo.accessGuard = [&calls] { return refuseLater(&calls); };
    try {
        test::await(repo.write());
        FAIL() << "the guard's refusal did not reach the caller";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Access denied: Store settings. Ask an "
                                              "administrator to update your permissions."));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(repo.writes, 0);
}

TEST(PermissionEnforcementTest, GuardThatThrowsBeforeSuspendingStillReachesTheCaller) {
    GuardedCounter repo;
    // The lambda has no co_await or co_return, so it is an ordinary function that throws while
    // enforceAccess calls it, before any task is returned.
    repo.accessGuard = []() -> QCoro::Task<> { throw ArgumentError(QStringLiteral("no")); };
    EXPECT_THROW(test::await(repo.write()), ArgumentError);
    EXPECT_EQ(repo.writes, 0);
}

}  // namespace
}  // namespace quillo
