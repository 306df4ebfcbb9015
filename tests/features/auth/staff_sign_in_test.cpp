/*
 * These tests drive StaffRepository's PIN handling against a real store. They cover PIN hashing,
 * reading default PINs from the environment, seeding the two default accounts, the five-miss
 * lock-out that sign-in and approval share, supervisor approvals, and changing your own PIN. Each
 * fixture test starts with an empty staff table, so the first authenticate or manager() call seeds
 * the accounts. Results are checked against stored rows, logged access events and golden JSON
 * files, not only against return values.
 */
#include "staff_fixture.h"

#include "core/domain/errors.h"

#include <QProcessEnvironment>

namespace quillo {
namespace {

using test::await;

// Sign-in and approval both throw this message while locked. The 30-second window it names is the
// one FiveMissesLockForThirtySeconds measures.
const QString kLockOut = QStringLiteral("Too many incorrect PINs. Wait 30 seconds and try again.");

// Computed independently: sha256("qfnw_brine_48153:" + PIN).
TEST(PinHashTest, MatchesTheStoredFormat) {
    // Fixed expected digests catch any change to hashPin, because a change would stop hashes
    // already stored from matching.
    EXPECT_EQ(StaffRepository::hashPin(QStringLiteral("9536")),
              "513fac3cea0dc558f60fbf4b16fe9e7715ce9088d273aab4bc7aee88f63a3d43");
    EXPECT_EQ(StaffRepository::hashPin(QStringLiteral("7381")),
              "9d582b907dd9b551f50bd29f9928e2d0055ac1fbb588123120505875bcf3a66e");
    EXPECT_EQ(StaffRepository::hashPin(QStringLiteral("1234")),
              "e0e90fa455f4d6daa29ec8173748ba15d9450a301e72dcf13674ead8655904ec");
}

TEST(DefaultStaffPinsTest, ReadsValidFourDigitValuesOnly) {
    struct Case {
        const char* manager;  // nullptr: unset
        const char* cashier;
        const char* expectedManager;
        const char* expectedCashier;
    };
    // Each variable falls back to its built-in value on its own. Surrounding spaces are trimmed,
    // and wrong lengths, letters, empty values and non-ASCII digits are rejected. A manager PIN
    // equal to the cashier's PIN is also dropped, and when both are set to the same value, both
    // fall back.
    const Case cases[] = {
        {nullptr, nullptr, "9536", "7381"},
        {"2580", "1470", "2580", "1470"},
        {" 2580 ", nullptr, "2580", "7381"},
        {"12345", "147", "9536", "7381"},
        {"12a4", "", "9536", "7381"},
        {"\u0661\u0662\u0663\u0664", "\uff11\uff12\uff13\uff14", "9536", "7381"},
        {"7381", nullptr, "9536", "7381"},  // would clash with the cashier's
        {"4444", "4444", "9536", "7381"},
    };
    for (const Case& c : cases) {
        // A default QProcessEnvironment is empty, so variables from the real process cannot leak
        // into a case.
        QProcessEnvironment env;
        if (c.manager)
            env.insert(QStringLiteral("QUILLO_DEFAULT_MANAGER_PIN"), QString::fromUtf8(c.manager));
        if (c.cashier)
            env.insert(QStringLiteral("QUILLO_DEFAULT_CASHIER_PIN"), QString::fromUtf8(c.cashier));
        const DefaultStaffPins pins = DefaultStaffPins::fromEnvironment(env);
        EXPECT_EQ(pins.managerPin, QString::fromUtf8(c.expectedManager)) << c.manager;
        EXPECT_EQ(pins.cashierPin, QString::fromUtf8(c.expectedCashier)) << c.cashier;
    }
}

class StaffSignInTest : public test::StaffFixture {};

TEST_F(StaffSignInTest, FirstSignInSeedsTheTwoDefaultAccounts) {
    // The padded PIN shows that authenticate trims its input. With no staff rows yet, this call
    // seeds both accounts before it checks the PIN.
    const std::optional<StaffUser> signedIn = await(repo_.authenticate(QStringLiteral(" 9536 ")));
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->username, "manager");

    const auto [rows, events] = tables();
    // The rows come back in rowid order, so the manager is the first row seeded.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fullName, "Store Manager");
    EXPECT_EQ(rows[0].role, "manager");
    EXPECT_EQ(rows[1].fullName, "Cashier 1");
    EXPECT_EQ(rows[1].username, "cashier1");
    EXPECT_EQ(rows[1].role, "cashier");
    EXPECT_EQ(rows[1].pinHash, StaffRepository::hashPin(QStringLiteral("7381")));
    for (const StaffUser& r : rows) {
        EXPECT_EQ(r.permissionOverrides, "{}");
        EXPECT_TRUE(r.isActive);
        // Both rows share one timestamp, read once from the fake clock for the whole seed.
        EXPECT_EQ(r.createdAt, rows[0].createdAt);
        EXPECT_EQ(r.updatedAt, r.createdAt);
        EXPECT_TRUE(repo_.usesDefaultPin(r));
    }
    // The times are compared as whole seconds, so a stored value without milliseconds still
    // matches.
    EXPECT_EQ(rows[0].createdAt.toSecsSinceEpoch(), clock_->now().toSecsSinceEpoch());
    // A successful sign-in writes no access event.
    EXPECT_TRUE(events.empty());

    // Seeding happens only into an empty table, as the next test shows, so a second call adds
    // nothing.
    await(repo_.ensureDefaultStaff());
    EXPECT_EQ(countRows("staff_users"), 2);
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffSignInTest, OnlyInactiveAccountsMeansNoSeeding) {
    store_.sync([](Conn& c) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        c.insert(StaffUsersCompanion::insert({.id = "old",
                                              .fullName = "Old Hand",
                                              .username = "old",
                                              .pinHash = StaffRepository::hashPin("9536"),
                                              .createdAt = t,
                                              .updatedAt = t}));
        StaffUsersCompanion off;
        off.isActive = false;
        // The row is inserted active and then switched off, leaving one row that cannot sign in.
        c.updateById(off, QStringLiteral("old"));
    });
    // The table is not empty, so no defaults are seeded. The only hash for 9536 belongs to an
    // inactive account, so there is no match.
    EXPECT_FALSE(await(repo_.authenticate(QStringLiteral("9536"))));
    EXPECT_EQ(countRows("staff_users"), 1);
}

TEST_F(StaffSignInTest, FiveMissesLockForThirtySeconds) {
    const QString right = QStringLiteral("9536");
    const QString wrong = QStringLiteral("0000");
    // Four misses followed by a success reset the count, so nine misses spread this way never
    // lock.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(await(repo_.authenticate(wrong)));
    EXPECT_TRUE(await(repo_.authenticate(right)));  // resets the count
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(await(repo_.authenticate(wrong)));
    EXPECT_TRUE(await(repo_.authenticate(right)));

    // Five straight misses still return empty. The lock applies from the next call, which throws
    // even for the right PIN.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(await(repo_.authenticate(wrong))) << i;
    for (const QString& pin : {right, wrong, right}) {
        try {
            await(repo_.authenticate(pin));
            FAIL() << "not locked";
        } catch (const StateError& e) {
            EXPECT_EQ(e.message(), kLockOut);
        }
    }
    // At 29 999 ms after the fifth miss, the lock holds. One more millisecond makes 30 000, and
    // the lock ends exactly at that boundary.
    clock_->advanceMs(29'999);
    EXPECT_THROW(await(repo_.authenticate(right)), StateError);
    clock_->advanceMs(1);
    EXPECT_TRUE(await(repo_.authenticate(right)));
}

TEST_F(StaffSignInTest, RefusedAttemptsDoNotCountAndExpiryNeedsFiveFreshMisses) {
    const QString wrong = QStringLiteral("0000");
    for (int i = 0; i < 5; ++i) await(repo_.authenticate(wrong));
    // These ten attempts are refused under the lock and are not counted as misses.
    for (int i = 0; i < 10; ++i) EXPECT_THROW(await(repo_.authenticate(wrong)), StateError);
    clock_->advanceMs(30'000);
    // The expired lock stays set, but only five new misses lock again.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(await(repo_.authenticate(wrong)));
    // The fifth fresh miss returns empty. Only the call after it throws.
    EXPECT_FALSE(await(repo_.authenticate(wrong)));
    EXPECT_THROW(await(repo_.authenticate(QStringLiteral("9536"))), StateError);
}

TEST_F(StaffSignInTest, WallClockChangesDoNotEndALockOut) {
    for (int i = 0; i < 5; ++i) await(repo_.authenticate(QStringLiteral("1111")));
    // set moves the wall time a full day ahead, yet the lock holds, even though advanceMs ended it
    // above. Expiry follows the time advanceMs moves, not the wall time.
    clock_->set(clock_->now().addDays(1));
    EXPECT_THROW(await(repo_.authenticate(QStringLiteral("9536"))), StateError);
}

TEST_F(StaffSignInTest, InactiveAccountsPinIsAMiss) {
    const StaffUser boss = manager();
    const StaffUser sam =
        await(repo_.createStaff({.actorId = boss.id,
                                 .fullName = "Sam Supervisor",
                                 .username = "sam",
                                 .roleName = "supervisor",
                                 .pin = "2468",
                                 .permissions = StaffRole(StaffRole::supervisor).defaults()}));
    // Once Sam is deactivated his PIN matches no one, so each of the five tries counts as a miss.
    // The manager's correct PIN is then refused.
    await(repo_.setActive(false, boss.id, sam.id));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(await(repo_.authenticate(QStringLiteral("2468"))));
    EXPECT_THROW(await(repo_.authenticate(QStringLiteral("9536"))), StateError);
}

class StaffApprovalTest : public test::StaffFixture {
protected:
    void SetUp() override {
        boss_ = manager();
        cashier_ = byUsername(QStringLiteral("cashier1"));
        sam_ =
            await(repo_.createStaff({.actorId = boss_.id,
                                     .fullName = "Sam Supervisor",
                                     .username = "sam",
                                     .roleName = "supervisor",
                                     .pin = "2468",
                                     .permissions = StaffRole(StaffRole::supervisor).defaults()}));
        // This gives cashier1 the non-default PIN 1357 and logs the one pin.changed_self event
        // that OwnPinChangeRules checks. The manager keeps 9536 for DefaultPinApproverIsRefused.
        await(repo_.changeOwnPin("7381", "1357", cashier_.id));
    }
    StaffUser boss_, cashier_, sam_;
};

TEST_F(StaffApprovalTest, SupervisorApprovesAndTheApprovalIsLogged) {
    const auto approver =
        await(repo_.approveWithPin(StaffPermission::voids, QStringLiteral(" 2468"), cashier_.id));
    ASSERT_TRUE(approver);
    EXPECT_EQ(approver->id, sam_.id);
    const auto logged = events(QStringLiteral("approval"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].actorId, sam_.id);
    EXPECT_EQ(logged[0].targetId, cashier_.id);
    EXPECT_EQ(logged[0].detailsJson, golden("approval.json"));
    EXPECT_EQ(logged[0].occurredAt.toSecsSinceEpoch(), clock_->now().toSecsSinceEpoch());

    // The supervisor lacks reports; the cashier is no approving role. Neither is a miss.
    for (int i = 0; i < 5; ++i) {
        // Ten refusals that never lock show these cases are refused but not counted as misses, and
        // the sign-in that follows still succeeds.
        EXPECT_FALSE(await(repo_.approveWithPin(StaffPermission::reports, "2468", cashier_.id)));
        EXPECT_FALSE(await(repo_.approveWithPin(StaffPermission::voids, "1357", cashier_.id)));
    }
    EXPECT_TRUE(await(repo_.authenticate(QStringLiteral("2468"))));
    // Refused approvals log nothing.
    EXPECT_EQ(events(QStringLiteral("approval")).size(), 1u);
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffApprovalTest, DefaultPinApproverIsRefused) {
    try {
        // The manager's PIN matches but is still a default, so the call throws instead of
        // returning empty.
        await(repo_.approveWithPin(StaffPermission::voids, "9536", cashier_.id));
        FAIL() << "approved with a default PIN";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(),
                  "Store Manager still uses the default PIN. Sign in as them and "
                  "choose a new PIN before approving.");
    }
    EXPECT_TRUE(events(QStringLiteral("approval")).empty());
}

TEST_F(StaffApprovalTest, MissesCountWithSignInAndInactiveRequesterIsNotChecked) {
    for (int i = 0; i < 3; ++i) await(repo_.authenticate(QStringLiteral("0000")));
    // Three sign-in misses plus these two approval misses make five, so the next approval is
    // locked. Both paths share one miss counter.
    EXPECT_FALSE(await(repo_.approveWithPin(StaffPermission::voids, "0001", cashier_.id)));
    EXPECT_FALSE(await(repo_.approveWithPin(StaffPermission::voids, "0002", cashier_.id)));
    try {
        await(repo_.approveWithPin(StaffPermission::voids, "2468", cashier_.id));
        FAIL() << "not locked";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), kLockOut);
    }

    // An inactive or unknown requester gets none at once, lock or not.
    await(repo_.setActive(false, boss_.id, cashier_.id));
    // The requester is checked before the lock, so these calls return empty instead of throwing.
    EXPECT_FALSE(await(repo_.approveWithPin(StaffPermission::voids, "2468", cashier_.id)));
    EXPECT_FALSE(await(repo_.approveWithPin(StaffPermission::voids, "2468", "nobody")));
}

TEST_F(StaffApprovalTest, OwnPinChangeRules) {
    const auto logged = events(QStringLiteral("pin.changed_self"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].actorId, cashier_.id);
    EXPECT_EQ(logged[0].targetId, cashier_.id);
    EXPECT_EQ(logged[0].detailsJson, golden("pin.changed_self.json"));
    EXPECT_EQ(byUsername("cashier1").pinHash, StaffRepository::hashPin("1357"));

    struct Case {
        const char* current;
        const char* next;
        const char* message;
    };
    // The cases are, in order: a wrong current PIN, a new PIN that equals the current one after
    // trimming, a wrong length, a default PIN, and a PIN already held by Sam.
    const Case refused[] = {
        {"7381", "8642", "Your current PIN is incorrect."},
        {"1357", " 1357 ", "Choose a PIN different from your current one."},
        {"1357", "135", "Use a unique 4-digit PIN."},
        {"1357", "9536", "Default PINs (9536, 7381) are published. Choose another."},
        {"1357", "2468", "This PIN is already assigned to another staff member."},
    };
    for (const Case& c : refused) {
        // This snapshot is compared after the throw, to show a refused change writes nothing, not
        // even an event.
        const auto before = tables();
        try {
            await(repo_.changeOwnPin(c.current, c.next, cashier_.id));
            ADD_FAILURE() << "accepted " << c.next;
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(tables(), before);
    }

    // Both PINs are trimmed before they are checked and hashed.
    const StaffUser changed = await(repo_.changeOwnPin(" 1357", "8642 ", cashier_.id));
    EXPECT_EQ(changed.pinHash, StaffRepository::hashPin("8642"));
    // replacedDefault is false because the PIN being replaced, 1357, is not a default.
    EXPECT_EQ(events(QStringLiteral("pin.changed_self")).back().detailsJson,
              R"({"replacedDefault":false})");

    await(repo_.setActive(false, boss_.id, cashier_.id));
    try {
        // A disabled account throws StateError rather than the ArgumentError used for PIN-rule
        // refusals.
        await(repo_.changeOwnPin("8642", "8643", cashier_.id));
        ADD_FAILURE() << "a disabled account changed its PIN";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), "This staff account is disabled.");
    }
}

class ConfiguredPinsTest : public test::StaffFixture {
protected:
    // The configured pair replaces both built-in PINs for seeding, for default detection and in
    // the refusal message.
    ConfiguredPinsTest() : StaffFixture(DefaultStaffPins{"2580", "1470"}) {}
};

TEST_F(ConfiguredPinsTest, SeedingAndRefusalsUseTheConfiguredPins) {
    // 9536 was never seeded here, so it is a plain miss.
    EXPECT_FALSE(await(repo_.authenticate("9536")));
    const auto cashier = await(repo_.authenticate("1470"));
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->username, "cashier1");
    EXPECT_TRUE(repo_.usesDefaultPin(*cashier));
    // isDefaultPin trims its input, as authenticate does.
    EXPECT_TRUE(repo_.isDefaultPin(" 2580"));
    EXPECT_FALSE(repo_.isDefaultPin("9536"));
    try {
        await(repo_.changeOwnPin("1470", "2580", cashier->id));
        FAIL() << "accepted a default PIN";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(), "Default PINs (2580, 1470) are published. Choose another.");
    }
    // The built-in defaults are ordinary PINs here.
    EXPECT_NO_THROW(await(repo_.changeOwnPin("1470", "9536", cashier->id)));
}

}  // namespace
}  // namespace quillo
