/*
 * Tests PinLoginViewModel in two ways: over fake checks whose answers the test releases by hand,
 * and over a real staff repository whose clock only moves when told. The fake gives each check its
 * own QPromise and wraps the promise's future in a coroutine. The test therefore decides when each
 * check ends and whether it ends with a row, with nothing, or with an error. pumpUntil and await
 * run the event loop until the view model reacts. The repository tests run one check at a time to
 * its end and cover lock-out, the default-PIN change and approval audit events.
 */
#include "features/auth/presentation/pin_login_view_model.h"

#include "core/domain/errors.h"
#include "features/auth/staff_fixture.h"

#include <qcoro/qcorofuture.h>
#include <QPromise>
#include <QSignalSpy>

#include <memory>

namespace quillo {
namespace {

using test::await;
using test::pumpUntil;
using Answer = std::optional<StaffUser>;

// Compared word for word with the view model's error once the misses limit is reached, so it must
// match the repository's wording exactly.
const QString kLockOut = QStringLiteral("Too many incorrect PINs. Wait 30 seconds and try again.");

// Turns a QFuture into the QCoro::Task that Checks callbacks return; an exception set on the
// promise is rethrown at co_await, so the task fails with it.
QCoro::Task<Answer> loginAnswerOf(QFuture<Answer> future) {
    const Answer answer = co_await future;
    co_return answer;
}

// Builds a minimal staff row for the fake; only id and role differ between tests.
StaffUser person(const QString& id, const QString& role) {
    StaffUser row;
    row.id = id;
    row.fullName = QStringLiteral("Bisi Bello");
    row.role = role;
    return row;
}

// Staff checks that answer only when the test says so, and count what they were asked.
class FakeChecks {
public:
    // The callbacks capture this, so the FakeChecks must outlive any view model built from them.
    // authenticate and approve both record the PIN and wait on the same pending promise.
    // usesDefaultPin is true only for the row whose id equals defaultId.
    PinLoginViewModel::Checks checks() {
        return {.authenticate = [this](QString pin) { return ask(std::move(pin)); },
                .approve = [this](StaffPermission, QString pin,
                                  QString) { return ask(std::move(pin)); },
                .usesDefaultPin = [this](const StaffUser& row) { return row.id == defaultId; }};
    }
    // Precondition: a check is pending. Moving pending_ out means each check can be answered only
    // once, and only the most recent ask is answered.
    void answer(Answer value) {
        auto promise = std::move(pending_);
        promise->addResult(std::move(value));
        promise->finish();
    }
    // Ends the pending check with a StateError that carries only the message text, which the view
    // model then shows as its error.
    void fail(const QuilloError& error) {
        auto promise = std::move(pending_);
        promise->setException(std::make_exception_ptr(StateError(error.message())));
        promise->finish();
    }

    // Every PIN handed to a check, in order; the tests use it to count the checks that really ran.
    QStringList pins;
    // Id of the one row that usesDefaultPin reports as still on its default PIN.
    QString defaultId = QStringLiteral("default");

private:
    // Starts a fresh promise for each check and replaces any earlier one; the returned task
    // completes when answer or fail is called.
    QCoro::Task<Answer> ask(QString pin) {
        pins << pin;
        pending_ = std::make_shared<QPromise<Answer>>();
        pending_->start();
        return loginAnswerOf(pending_->future());
    }
    // Shared so that the promise survives being moved out by answer or fail.
    std::shared_ptr<QPromise<Answer>> pending_;
};

class PinLoginFakeTest : public ::testing::Test {
protected:
    FakeChecks fake_;
};

TEST_F(PinLoginFakeTest, ACheckRunsOnceAndAWrongPinLeavesTheErrorAndDropsTheDigits) {
    PinLoginViewModel vm(fake_.checks(), QStringLiteral("Staff Sign In"),
                         QStringLiteral("Enter your PIN"), {});
    QSignalSpy cleared(&vm, &PinLoginViewModel::digitsCleared);
    QSignalSpy signedIn(&vm, &PinLoginViewModel::signedIn);

    // The check runs as a coroutine and suspends on the fake's promise, so the view model is still
    // busy when check returns.
    auto running = vm.check(QStringLiteral("1234"));
    EXPECT_TRUE(vm.isBusy());
    auto second = vm.check(QStringLiteral("5678"));
    EXPECT_EQ(fake_.pins, QStringList{"1234"}) << "a check while one runs is ignored";

    // An empty answer means the check ran and matched no staff row, which the view model reports
    // as an incorrect PIN and clears the digits once.
    fake_.answer(std::nullopt);
    // The answer reaches the view model only through the event loop, so the test pumps until busy
    // clears before reading the error.
    pumpUntil([&] { return !vm.isBusy(); });
    EXPECT_EQ(vm.error(), PinLoginViewModel::kIncorrectPin);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(signedIn.count(), 0);

    // edited stands for a key press that changes the digits.
    vm.edited();
    EXPECT_FALSE(vm.error()) << "a key that changes the digits removes the error";
}

TEST_F(PinLoginFakeTest, FailuresShowTheirKindAndSignInEndsWithTheRow) {
    PinLoginViewModel vm(fake_.checks(), QStringLiteral("Staff Sign In"), QString(), {});
    QSignalSpy signedIn(&vm, &PinLoginViewModel::signedIn);

    auto failing = vm.check(QStringLiteral("1111"));
    // A failure shows the error's own message, not the incorrect-PIN text.
    fake_.fail(StateError(QStringLiteral("database is locked")));
    pumpUntil([&] { return !vm.isBusy(); });
    EXPECT_EQ(vm.error(), "database is locked");

    auto passing = vm.check(QStringLiteral("2222"));
    EXPECT_FALSE(vm.error()) << "a new check starts without the old error";
    // A row answer signs in; signedIn carries the row as its first argument, read back from the
    // spy's QVariant.
    fake_.answer(person(QStringLiteral("ok"), QStringLiteral("cashier")));
    pumpUntil([&] { return signedIn.count() == 1; });
    EXPECT_EQ(signedIn.first().first().value<StaffUser>().id, "ok");
}

TEST_F(PinLoginFakeTest, AClosedDialogIgnoresALateAnswer) {
    PinLoginViewModel vm(fake_.checks(), QStringLiteral("Staff Sign In"), QString(), {});
    QSignalSpy changed(&vm, &PinLoginViewModel::changed);
    QSignalSpy signedIn(&vm, &PinLoginViewModel::signedIn);
    auto running = vm.check(QStringLiteral("1234"));
    // Closing happens while the check still waits; the later answer must neither sign in nor emit
    // changed.
    vm.close();
    const int before = changed.count();
    fake_.answer(person(QStringLiteral("late"), QStringLiteral("cashier")));
    // Two rounds give the coroutine's resumption and any signals it queues a chance to run before
    // the counts are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(signedIn.count(), 0);
    EXPECT_EQ(changed.count(), before);
}

TEST(PinLoginPromptTest, ApprovalNamesThePermission) {
    // Empty Checks are enough because this test only reads the texts, and no check runs. The
    // approval constructor takes the permission and the requester's id.
    PinLoginViewModel vm(PinLoginViewModel::Checks{}, StaffPermission::voids,
                         QStringLiteral("staff-1"));
    EXPECT_EQ(vm.mode(), PinLoginViewModel::Mode::Approval);
    EXPECT_EQ(vm.title(), "Approval required");
    EXPECT_EQ(vm.prompt(), "An authorized supervisor or manager must approve: " +
                               StaffPermission(StaffPermission::voids).label() + ".");
}

// Over the real accounts, with the clock standing still unless moved.
class PinLoginRepositoryTest : public test::StaffFixture {
protected:
    // Sign-in mode over the repository; changePin is the callback used for an account still on its
    // default PIN, and it is empty unless a test passes one.
    std::unique_ptr<PinLoginViewModel> signIn(PinLoginViewModel::ChangePin changePin = {}) {
        return std::make_unique<PinLoginViewModel>(
            PinLoginViewModel::Checks::of(repo_), QStringLiteral("Staff Sign In"),
            QStringLiteral("Enter your PIN"), std::move(changePin));
    }
    std::unique_ptr<PinLoginViewModel> approval(StaffPermission permission,
                                                const QString& requester) {
        // Approval mode for one permission, asked for by the staff member with id requester.
        return std::make_unique<PinLoginViewModel>(PinLoginViewModel::Checks::of(repo_), permission,
                                                   requester);
    }
    // Runs one check to its end; true when it approved or signed in.
    bool enter(PinLoginViewModel& vm, const QString& pin) {
        // The spies are created before the check so they catch signals emitted while it runs.
        QSignalSpy approved(&vm, &PinLoginViewModel::approved);
        QSignalSpy signedIn(&vm, &PinLoginViewModel::signedIn);
        await(vm.check(pin));
        return approved.count() + signedIn.count() > 0;
    }
    // Created by the seeded manager with the supervisor role's default permissions and a PIN of
    // the test's choosing, so it is not a default PIN.
    StaffUser supervisor(const QString& pin) {
        const StaffUser boss = manager();
        return await(
            repo_.createStaff({.actorId = boss.id,
                               .fullName = "Sam Supervisor",
                               .username = "sam",
                               .roleName = "supervisor",
                               .pin = pin,
                               .permissions = StaffRole(StaffRole::supervisor).defaults()}));
    }
};

// After kMissesBeforeLockOut wrong PINs in a row, the next attempt fails with the lock-out text
// even though the PIN is right. Once the fake clock passes kLockOutMs, the same PIN gets through.
TEST_F(PinLoginRepositoryTest, TheSixthAttemptAfterFiveMissesIsLockedOutEvenWithTheRightPin) {
    const StaffUser sam = supervisor(QStringLiteral("2468"));
    auto vm = signIn();
    for (int i = 0; i < StaffRepository::kMissesBeforeLockOut; ++i) {
        EXPECT_FALSE(enter(*vm, QStringLiteral("0000")));
        EXPECT_EQ(vm->error(), PinLoginViewModel::kIncorrectPin) << "miss " << i + 1;
    }
    EXPECT_FALSE(enter(*vm, QStringLiteral("2468")));
    EXPECT_EQ(vm->error(), kLockOut);
    EXPECT_FALSE(vm->isBusy());

    // One millisecond past the lock-out window, because the fake clock never moves on its own.
    clock_->advanceMs(StaffRepository::kLockOutMs + 1);
    EXPECT_TRUE(enter(*vm, QStringLiteral("2468")));
    EXPECT_FALSE(vm->error());
    test::expectNoDanglingReferences(store_.db());
}

// The seeded cashier's default PIN does not sign in directly: the view model passes the PIN and
// the row to ChangePin. While back is true, the callback answers with nothing, standing for a user
// who backs out. When back is false, it changes the PIN to 4826, and signedIn then carries the
// updated row.
TEST_F(PinLoginRepositoryTest, ADefaultPinSignsInOnlyThroughAPinChange) {
    manager();
    const QString defaultPin = repo_.defaultPins().cashierPin;
    QStringList asked;
    bool back = true;
    auto vm = signIn([&](QString currentPin, StaffUser row) -> QFuture<Answer> {
        asked << currentPin + QLatin1Char('/') + row.username;
        // An empty Answer tells the view model that no new PIN was chosen.
        if (back) return QtFuture::makeReadyFuture(Answer());
        return repo_.changeOwnPin(currentPin, QStringLiteral("4826"), row.id)
            .then([](const StaffUser& updated) { return Answer(updated); });
    });

    EXPECT_FALSE(enter(*vm, defaultPin));
    EXPECT_EQ(vm->error(), "Choose a new PIN to sign in.");
    EXPECT_EQ(asked, QStringList{defaultPin + "/cashier1"});
    // The stored hash still equals the default PIN's hash, so backing out wrote nothing.
    EXPECT_EQ(byUsername(QStringLiteral("cashier1")).pinHash, StaffRepository::hashPin(defaultPin));

    back = false;
    QSignalSpy signedIn(vm.get(), &PinLoginViewModel::signedIn);
    await(vm->check(defaultPin));
    ASSERT_EQ(signedIn.count(), 1);
    const StaffUser row = signedIn.first().first().value<StaffUser>();
    EXPECT_EQ(row.pinHash, StaffRepository::hashPin(QStringLiteral("4826")));
    // Exactly one self-change event is written, by the second attempt only.
    EXPECT_EQ(events(QStringLiteral("pin.changed_self")).size(), 1u);
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(PinLoginRepositoryTest, ApprovalRefusalsAndTheOneApproval) {
    const StaffUser sam = supervisor(QStringLiteral("2468"));
    const StaffUser cashier = byUsername(QStringLiteral("cashier1"));
    // The cashier's PIN is changed first so that the refusal comes from the role and not from the
    // default-PIN rule.
    await(repo_.changeOwnPin(repo_.defaultPins().cashierPin, QStringLiteral("1357"), cashier.id));

    auto vm = approval(StaffPermission::voids, cashier.id);
    EXPECT_FALSE(enter(*vm, QStringLiteral("1357"))) << "a cashier cannot approve voids";
    EXPECT_EQ(vm->error(), "PIN not authorized for this action. Access denied.");

    // The seeded manager still holds a default PIN.
    EXPECT_FALSE(enter(*vm, repo_.defaultPins().managerPin));
    EXPECT_EQ(vm->error(),
              "Store Manager still uses the default PIN. Sign in as them "
              "and choose a new PIN before approving.");
    // Neither refusal writes an approval event.
    EXPECT_TRUE(events(QStringLiteral("approval")).empty());

    EXPECT_TRUE(enter(*vm, QStringLiteral("2468")));
    // The single approval event names the approver as actor and the requester as target, with the
    // permission in its details JSON.
    const auto approvals = events(QStringLiteral("approval"));
    ASSERT_EQ(approvals.size(), 1u);
    EXPECT_EQ(approvals[0].actorId, sam.id);
    EXPECT_EQ(approvals[0].targetId, cashier.id);
    EXPECT_EQ(approvals[0].detailsJson, R"({"permission":"voids"})");
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(PinLoginRepositoryTest, ASupervisorOnADefaultPinIsToldToChangeIt) {
    const StaffUser boss = manager();
    const StaffUser cashier = byUsername(QStringLiteral("cashier1"));
    // The role is changed directly in the database, outside the repository, so the promoted
    // account keeps the seeded default cashier PIN; the refusal then names it by full name.
    store_.sync([id = cashier.id](Conn& c) {
        StaffUsersCompanion promote;
        promote.role = QStringLiteral("supervisor");
        c.updateById(promote, id);
    });
    auto vm = approval(StaffPermission::voids, boss.id);
    EXPECT_FALSE(enter(*vm, repo_.defaultPins().cashierPin));
    EXPECT_EQ(vm->error(),
              "Cashier 1 still uses the default PIN. Sign in as them and "
              "choose a new PIN before approving.");
}

}  // namespace
}  // namespace quillo
