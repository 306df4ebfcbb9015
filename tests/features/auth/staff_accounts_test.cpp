/*
 * Tests `StaffRepository`'s account rules and event recorders directly, without view models. Each
 * refused create, update or activation must throw an `ArgumentError` or `StateError` with an exact
 * message and leave the tables unchanged. Successful calls must normalise their input and write
 * access events whose snapshots carry no PINs or PIN hashes. Separate fixtures cover the
 * first-admin rule, the cart-void, reprint and drawer recorders, and the live queries.
 * `StaffAccountsTest` prepares one account of each kind the rules distinguish, so every refusal
 * can use them.
 */
#include "staff_fixture.h"

#include "core/domain/errors.h"
#include "features/auth/domain/permission_rules.h"
#include "support/fail_on_error.h"

#include <functional>

namespace quillo {
namespace {

using test::await;
using P = StaffPermission;

// Takes the set by value and returns the copy with each listed permission added.
PermissionSet plus(PermissionSet set, std::initializer_list<StaffPermission> more) {
    for (StaffPermission p : more) set.insert(p);
    return set;
}

// Takes the set by value and returns the copy with `p` removed.
PermissionSet without(PermissionSet set, StaffPermission p) {
    set.remove(p);
    return set;
}

// A store with one of each kind of account the rules distinguish.
class StaffAccountsTest : public test::StaffFixture {
protected:
    void SetUp() override {
        boss_ = manager();
        cashier_ = byUsername(QStringLiteral("cashier1"));
        // `boss_` may create `ada_` as admin only because no admin exists yet.
        ada_ = await(repo_.createStaff({.actorId = boss_.id,
                                        .fullName = "Ada Admin",
                                        .username = "ada",
                                        .roleName = "admin",
                                        .pin = "1111",
                                        .permissions = PermissionSet::all()}));
        // Created by `ada_`, because a supervisor with staff access is beyond what the
        // manager-created path is tested for here. `sam_` holds supervisor defaults plus staff,
        // but not reports.
        sam_ = await(repo_.createStaff(
            {.actorId = ada_.id,
             .fullName = "Sam Supervisor",
             .username = "sam",
             .roleName = "supervisor",
             .pin = "2468",
             .permissions = plus(StaffRole(StaffRole::supervisor).defaults(), {P::staff})}));
        alex_ =
            await(repo_.createStaff({.actorId = ada_.id,
                                     .fullName = "Alex Accounts",
                                     .username = "alex",
                                     .roleName = "accountant",
                                     .pin = "3690",
                                     .permissions = StaffRole(StaffRole::accountant).defaults()}));
        // `ivy_` is created and then disabled, so the refusals can show that an inactive account's
        // username and PIN stay taken.
        ivy_ = await(repo_.createStaff({.actorId = ada_.id,
                                        .fullName = "Ivy Inactive",
                                        .username = "ivy",
                                        .roleName = "cashier",
                                        .pin = "5555",
                                        .permissions = StaffRole(StaffRole::cashier).defaults()}));
        await(repo_.setActive(false, ada_.id, ivy_.id));
        // Inserts `rex` with an unknown role directly, past the repository's checks, then marks it
        // inactive. The insert uses the test clock's current time.
        store_.sync([t = clock_->now()](Conn& c) {
            c.insert(StaffUsersCompanion::insert({.id = QStringLiteral("rex"),
                                                  .fullName = QStringLiteral("Rex Retired"),
                                                  .username = QStringLiteral("rex"),
                                                  .pinHash = StaffRepository::hashPin("6666"),
                                                  .role = QStringLiteral("owner"),
                                                  .createdAt = t,
                                                  .updatedAt = t}));
            StaffUsersCompanion off;
            off.isActive = false;
            c.updateById(off, QStringLiteral("rex"));
        });
    }

    // Returns the future unawaited, so refusal lambdas can wrap it and the test loop awaits and
    // catches in one place.
    QFuture<StaffUser> create(const QString& actor, const QString& name, const QString& username,
                              const QString& role, const QString& pin, PermissionSet permissions) {
        return repo_.createStaff({.actorId = actor,
                                  .fullName = name,
                                  .username = username,
                                  .roleName = role,
                                  .pin = pin,
                                  .permissions = std::move(permissions)});
    }
    QFuture<StaffUser> createCashier(const QString& actor, const QString& name,
                                     const QString& username, const QString& pin) {
        return create(actor, name, username, "cashier", pin,
                      StaffRole(StaffRole::cashier).defaults());
    }

    StaffUser boss_, cashier_, ada_, sam_, alex_, ivy_;
};

// Says which exception type a refusal must raise: `Argument` for `ArgumentError`, `State` for
// `StateError`.
enum class Kind { Argument, State };

struct Refusal {
    const char* what;
    Kind kind;
    const char* message;
    std::function<QFuture<void>()> attempt;
};

// Turns any `QFuture<T>` into `QFuture<void>`, so create and update attempts share one type. A
// failed future skips the continuation and passes its exception on, which the test loop then
// catches.
template <typename T>
QFuture<void> discard(QFuture<T> f) {
    return f.then([](T) {});
}

TEST_F(StaffAccountsTest, EveryRuleRefusesWithItsMessageAndChangesNothing) {
    const PermissionSet cashierSet = StaffRole(StaffRole::cashier).defaults();
    const char* const accessDenied =
        "Access denied: Staff & permissions. Ask an administrator to update your permissions.";
    // Ordering matters in some rows. A cashier sending a bad name and a taken username gets access
    // denied, so the actor is checked first. A bad name beats a taken username, so details are
    // checked before uniqueness. A padded or differently cased username still collides, and so
    // does an inactive account's username or PIN.
    const std::vector<Refusal> refusals = {
        {"actor without staff", Kind::State, accessDenied,
         [&] { return discard(createCashier(cashier_.id, "New Person", "newp", "4821")); }},
        {"checks the actor before the details", Kind::State, accessDenied,
         [&] { return discard(createCashier(cashier_.id, "N", "cashier1", "7381")); }},
        {"name too short", Kind::Argument, "Staff name must contain 2–120 characters.",
         [&] { return discard(createCashier(ada_.id, "  N ", "newp", "4821")); }},
        {"name too long", Kind::Argument, "Staff name must contain 2–120 characters.",
         [&] { return discard(createCashier(ada_.id, QString(121, 'x'), "newp", "4821")); }},
        {"details before uniqueness", Kind::Argument, "Staff name must contain 2–120 characters.",
         [&] { return discard(createCashier(ada_.id, "N", "CASHIER1", "7381")); }},
        {"username with a space", Kind::Argument,
         "Username must contain 2–40 letters, numbers, dots, underscores or hyphens.",
         [&] { return discard(createCashier(ada_.id, "New Person", "new person", "4821")); }},
        {"username not ASCII", Kind::Argument,
         "Username must contain 2–40 letters, numbers, dots, underscores or hyphens.",
         [&] { return discard(createCashier(ada_.id, "New Person", "jos\u00e9", "4821")); }},
        {"role in capitals", Kind::Argument, "Choose a valid staff role.",
         [&] { return discard(create(ada_.id, "New Person", "newp", "Admin", "4821", {})); }},
        {"admin without staff", Kind::State, "Admin accounts must retain staff-management access.",
         [&] {
             return discard(create(boss_.id, "New Admin", "newa", "admin", "4821",
                                   without(PermissionSet::all(), P::staff)));
         }},
        {"manager once an admin exists", Kind::State, "Only an Admin can assign the Admin role.",
         [&] {
             return discard(
                 create(boss_.id, "New Admin", "newa", "admin", "4821", PermissionSet::all()));
         }},
        {"granting what you do not hold", Kind::State,
         "You cannot grant permissions you do not have.",
         [&] {
             return discard(create(sam_.id, "New Person", "newp", "cashier", "4821",
                                   plus(cashierSet, {P::reports})));
         }},
        {"username in use in other letter case", Kind::Argument, "This username is already in use.",
         [&] { return discard(createCashier(ada_.id, "New Person", " CASHIER1 ", "4821")); }},
        {"username of an inactive account", Kind::Argument, "This username is already in use.",
         [&] { return discard(createCashier(ada_.id, "New Person", "Ivy", "4821")); }},
        {"PIN with a letter", Kind::Argument, "Use a unique 4-digit PIN.",
         [&] { return discard(createCashier(ada_.id, "New Person", "newp", "12a4")); }},
        {"PIN in another script's digits", Kind::Argument, "Use a unique 4-digit PIN.",
         [&] {
             return discard(
                 createCashier(ada_.id, "New Person", "newp", "\u0661\u0662\u0663\u0664"));
         }},
        {"default PIN", Kind::Argument, "Default PINs (9536, 7381) are published. Choose another.",
         [&] { return discard(createCashier(ada_.id, "New Person", "newp", " 7381")); }},
        {"PIN of an inactive account", Kind::Argument,
         "This PIN is already assigned to another staff member.",
         [&] { return discard(createCashier(ada_.id, "New Person", "newp", "5555")); }},
        {"target gone", Kind::State, "Staff account no longer exists.",
         [&] { return repo_.setActive(false, ada_.id, "nobody"); }},
        {"manager changing an admin", Kind::State, "Only an Admin can change an Admin account.",
         [&] {
             return repo_.updateStaff({.actorId = boss_.id,
                                       .staffId = ada_.id,
                                       .fullName = "Ada Admin",
                                       .username = "ada",
                                       .roleName = "admin",
                                       .pin = std::nullopt,
                                       .permissions = PermissionSet::all()});
         }},
        {"changing a stronger account", Kind::State,
         "You cannot change an account with permissions you do not have.",
         [&] {
             return repo_.updateStaff({.actorId = sam_.id,
                                       .staffId = alex_.id,
                                       .fullName = "Alex Accounts",
                                       .username = "alex",
                                       .roleName = "accountant",
                                       .pin = std::nullopt,
                                       .permissions = StaffRole(StaffRole::accountant).defaults()});
         }},
        {"disabling a stronger account", Kind::State,
         "You cannot change an account with permissions you do not have.",
         [&] { return repo_.setActive(false, sam_.id, alex_.id); }},
        {"saving an admin without staff", Kind::State,
         "Admin accounts must retain staff-management access.",
         [&] {
             return repo_.updateStaff({.actorId = ada_.id,
                                       .staffId = ada_.id,
                                       .fullName = "Ada Admin",
                                       .username = "ada",
                                       .roleName = "admin",
                                       .pin = std::nullopt,
                                       .permissions = without(PermissionSet::all(), P::staff)});
         }},
        {"revoking own staff access", Kind::State,
         "You cannot revoke your own staff-management access.",
         [&] {
             return repo_.updateStaff({.actorId = boss_.id,
                                       .staffId = boss_.id,
                                       .fullName = "Store Manager",
                                       .username = "manager",
                                       .roleName = "manager",
                                       .pin = std::nullopt,
                                       .permissions = without(PermissionSet::all(), P::staff)});
         }},
        {"update to a taken username", Kind::Argument, "This username is already in use.",
         [&] {
             return repo_.updateStaff({.actorId = ada_.id,
                                       .staffId = sam_.id,
                                       .fullName = "Sam Supervisor",
                                       .username = "ALEX",
                                       .roleName = "supervisor",
                                       .pin = std::nullopt,
                                       .permissions = StaffRole(StaffRole::supervisor).defaults()});
         }},
        {"update to a default PIN", Kind::Argument,
         "Default PINs (9536, 7381) are published. Choose another.",
         [&] {
             return repo_.updateStaff({.actorId = ada_.id,
                                       .staffId = sam_.id,
                                       .fullName = "Sam Supervisor",
                                       .username = "sam",
                                       .roleName = "supervisor",
                                       .pin = QStringLiteral("9536"),
                                       .permissions = StaffRole(StaffRole::supervisor).defaults()});
         }},
        {"reactivating an account without a role", Kind::State,
         "Choose a valid role before reactivating this account.",
         [&] { return repo_.setActive(true, ada_.id, "rex"); }},
        {"disabling oneself", Kind::State, "You cannot disable your own account.",
         [&] { return repo_.setActive(false, ada_.id, ada_.id); }},
        {"the last active admin stepping down", Kind::State,
         "At least one active Admin must remain.",
         [&] {
             return repo_.updateStaff({.actorId = ada_.id,
                                       .staffId = ada_.id,
                                       .fullName = "Ada Admin",
                                       .username = "ada",
                                       .roleName = "manager",
                                       .pin = std::nullopt,
                                       .permissions = PermissionSet::all()});
         }},
    };

    // Each refusal gets a fresh snapshot taken just before its attempt.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const auto before = tables();
        try {
            await(r.attempt());
            // Reached only if the attempt succeeded, which counts as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(r.kind, Kind::Argument);
            EXPECT_EQ(e.message(), QString::fromUtf8(r.message));
        } catch (const StateError& e) {
            EXPECT_EQ(r.kind, Kind::State);
            EXPECT_EQ(e.message(), QString::fromUtf8(r.message));
        }
        // Checked even after a correct exception, so that partial writes made before a refusal
        // would show.
        EXPECT_EQ(tables(), before);
    }
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffAccountsTest, AccountEventsCarrySnapshotsAndNoSecrets) {
    // Name, username and PIN are all padded. The assertions below show the stored values are
    // trimmed, the username is lowercased, and the PIN is trimmed before hashing.
    const StaffUser grace =
        await(create(boss_.id, "  Grace Hopper ", " GHopper ", "cashier", " 4821 ",
                     plus(StaffRole(StaffRole::cashier).defaults(), {P::reports})));
    EXPECT_EQ(grace.username, "ghopper");
    EXPECT_EQ(grace.fullName, "Grace Hopper");
    EXPECT_EQ(grace.pinHash, StaffRepository::hashPin("4821"));
    // The stored overrides text must match this exact JSON string.
    EXPECT_EQ(grace.permissionOverrides, R"({"reports":true,"backups":false,"cashDrawer":false})");
    const auto created = events("created").back();
    EXPECT_EQ(created.actorId, boss_.id);
    EXPECT_EQ(created.targetId, grace.id);
    EXPECT_EQ(created.detailsJson, golden("created.json"));

    // Five seconds pass, so `updatedAt` moves to the new time while `createdAt` stays put.
    clock_->advanceMs(5'000);
    // A nullopt PIN keeps the stored hash. The padded mixed-case username is stored as "grace.h".
    await(repo_.updateStaff({.actorId = boss_.id,
                             .staffId = grace.id,
                             .fullName = "Grace B. Hopper",
                             .username = " Grace.H ",
                             .roleName = "supervisor",
                             .pin = std::nullopt,
                             .permissions = StaffRole(StaffRole::supervisor).defaults()}));
    const StaffUser after = byUsername("grace.h");
    EXPECT_EQ(after.pinHash, grace.pinHash);
    EXPECT_EQ(after.createdAt, grace.createdAt);
    EXPECT_EQ(after.updatedAt.toSecsSinceEpoch(), clock_->now().toSecsSinceEpoch());
    const auto updated = events("updated").back();
    EXPECT_EQ(updated.actorId, boss_.id);
    EXPECT_EQ(updated.targetId, grace.id);
    EXPECT_EQ(updated.detailsJson, golden("updated.json"));

    // This time a PIN is given, so the hash changes and the event reports `pinChanged` true.
    await(repo_.updateStaff({.actorId = boss_.id,
                             .staffId = grace.id,
                             .fullName = "Grace B. Hopper",
                             .username = "grace.h",
                             .roleName = "supervisor",
                             .pin = QStringLiteral("8642"),
                             .permissions = StaffRole(StaffRole::supervisor).defaults()}));
    EXPECT_EQ(byUsername("grace.h").pinHash, StaffRepository::hashPin("8642"));
    EXPECT_TRUE(QString(events("updated").back().detailsJson).endsWith(R"(,"pinChanged":true})"));

    // The event is written even when the flag does not change.
    await(repo_.setActive(true, boss_.id, grace.id));
    await(repo_.setActive(false, boss_.id, grace.id));
    EXPECT_EQ(events("reactivated").back().detailsJson, "{}");
    EXPECT_EQ(events("deactivated").back().detailsJson, "{}");
    EXPECT_FALSE(byUsername("grace.h").isActive);

    // `tables().second` holds the event rows. No event may contain any of these PINs, raw or
    // hashed.
    for (const StaffAccessEvent& e : tables().second) {
        for (const char* pin : {"4821", "8642", "1111"}) {
            EXPECT_FALSE(e.detailsJson.contains(QString::fromLatin1(pin)))
                << e.action.toStdString();
            EXPECT_FALSE(
                e.detailsJson.contains(StaffRepository::hashPin(QString::fromLatin1(pin))));
        }
    }
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffAccountsTest, ReactivationNeedsEverythingTheAccountWouldRegain) {
    // `alex_` holds reports, which `sam_` lacks.
    await(repo_.setActive(false, ada_.id, alex_.id));
    try {
        // Reactivating needs the actor to hold everything the account would regain, so `sam_` is
        // refused.
        await(repo_.setActive(true, sam_.id, alex_.id));
        FAIL() << "reactivated an account holding reports";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), "You cannot change an account with permissions you do not have.");
    }
    // `ivy_` holds only cashier defaults, all within `sam_`'s set, so the reactivation is allowed.
    await(repo_.setActive(true, sam_.id, ivy_.id));
    EXPECT_TRUE(byUsername("ivy").isActive);
    // An inactive account holds nothing, so every requested permission counts as a grant.
    await(repo_.setActive(false, ada_.id, ivy_.id));
    try {
        // The account is inactive, so reports counts as a new grant. The message is the grant
        // refusal, not the change refusal.
        await(repo_.updateStaff(
            {.actorId = sam_.id,
             .staffId = ivy_.id,
             .fullName = "Ivy Inactive",
             .username = "ivy",
             .roleName = "cashier",
             .pin = std::nullopt,
             .permissions = plus(StaffRole(StaffRole::cashier).defaults(), {P::reports})}));
        FAIL() << "granted reports";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), "You cannot grant permissions you do not have.");
    }
}

class FirstAdminTest : public test::StaffFixture {};

TEST_F(FirstAdminTest, SeededManagerMayCreateTheFirstAdminOnly) {
    const StaffUser boss = manager();
    // Before any admin exists, the manager may assign Admin and the cashier may not.
    EXPECT_TRUE(await(repo_.canAssignAdmin(boss)));
    const StaffUser cashier = byUsername("cashier1");
    EXPECT_FALSE(await(repo_.canAssignAdmin(cashier)));

    // Any admin row, even an inactive one, ends the manager's right.
    store_.sync([t = clock_->now()](Conn& c) {
        // Inserts an admin row directly and then marks it inactive.
        c.insert(StaffUsersCompanion::insert({.id = QStringLiteral("old-admin"),
                                              .fullName = QStringLiteral("Old Admin"),
                                              .username = QStringLiteral("oldadmin"),
                                              .pinHash = StaffRepository::hashPin("4444"),
                                              .role = QStringLiteral("admin"),
                                              .createdAt = t,
                                              .updatedAt = t}));
    });
    await(store_.db().run([](Conn& c) {
        StaffUsersCompanion off;
        off.isActive = false;
        c.updateById(off, QStringLiteral("old-admin"));
    }));
    // Even an inactive admin row removes the manager's right, and the create below is refused with
    // `StateError`.
    EXPECT_FALSE(await(repo_.canAssignAdmin(boss)));
    EXPECT_THROW(await(repo_.createStaff({.actorId = boss.id,
                                          .fullName = "Ada Admin",
                                          .username = "ada",
                                          .roleName = "admin",
                                          .pin = "1111",
                                          .permissions = PermissionSet::all()})),
                 StateError);
}

TEST_F(FirstAdminTest, ManagerCreatesTheFirstAdmin) {
    const StaffUser boss = manager();
    const StaffUser ada = await(repo_.createStaff({.actorId = boss.id,
                                                   .fullName = "Ada Admin",
                                                   .username = "ada",
                                                   .roleName = "admin",
                                                   .pin = "1111",
                                                   .permissions = PermissionSet::all()}));
    // After creating the first admin, the new admin may assign Admin and the manager no longer
    // may.
    EXPECT_EQ(ada.role, "admin");
    EXPECT_TRUE(await(repo_.canAssignAdmin(ada)));
    EXPECT_FALSE(await(repo_.canAssignAdmin(boss)));
}

class StaffEventsTest : public test::StaffFixture {};

TEST_F(StaffEventsTest, RecordersWriteTheirDetails) {
    // Calls `manager()` before reading cashier1, and discards its result.
    const StaffUser cashier = [&] {
        manager();
        return byUsername("cashier1");
    }();
    // With `true` and no lines, the call records no cart.void event.
    await(repo_.recordCartVoid(true, {}, QStringLiteral("shift-7"), cashier.id, cashier.fullName));
    EXPECT_TRUE(events("cart.void").empty());

    // The second product name contains quotes, which tests the JSON escaping in the stored
    // details.
    await(repo_.recordCartVoid(
        false, {{"p-rice", "Rice 5kg", 2, 150000}, {"p-oil", "Palm Oil \"Gold\" 1L", 1, 99950}},
        QStringLiteral("shift-7"), cashier.id, cashier.fullName));
    await(repo_.recordReceiptReprinted("RCP-0042", "sale-42", std::nullopt, cashier.id));
    await(repo_.recordDrawerOpened(QStringLiteral("shift-7"), cashier.id));
    // Without a shift id, the drawer event's details are just "{}".
    await(repo_.recordDrawerOpened(std::nullopt, cashier.id));

    const auto voids = events("cart.void");
    ASSERT_EQ(voids.size(), 1u);
    EXPECT_EQ(voids[0].actorId, cashier.id);
    EXPECT_EQ(voids[0].targetId, cashier.id);
    EXPECT_EQ(voids[0].detailsJson, golden("cart.void.json"));
    EXPECT_EQ(events("receipt.reprinted").at(0).detailsJson, golden("receipt.reprinted.json"));
    const auto drawer = events("drawer.no_sale");
    ASSERT_EQ(drawer.size(), 2u);
    EXPECT_EQ(drawer[0].detailsJson, golden("drawer.no_sale.json"));
    EXPECT_EQ(drawer[1].detailsJson, "{}");

    // What the voids report reads back.
    const auto details = nlohmann::json::parse(voids[0].detailsJson.toStdString());
    // Parses the stored JSON back and checks that the second line round-trips through
    // `VoidedLine::fromJson`.
    EXPECT_EQ(VoidedLine::fromJson(details["lines"][1]),
              (VoidedLine{"p-oil", "Palm Oil \"Gold\" 1L", 1, 99950}));
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffEventsTest, LiveQueriesFollowTheTables) {
    QObject context;
    std::vector<std::vector<StaffUser>> staffSeen;
    std::vector<std::vector<StaffAccessEvent>> eventsSeen;
    // Each listener receives an initial snapshot and then one snapshot per change. The
    // `Subscription` objects keep them alive for the whole test.
    Subscription staffSub = repo_.watchStaff().listen(
        &context, [&](const std::vector<StaffUser>& v) { staffSeen.push_back(v); },
        test::failOnError());
    Subscription eventSub = repo_.watchAccessEvents().listen(
        &context, [&](const std::vector<StaffAccessEvent>& v) { eventsSeen.push_back(v); },
        test::failOnError());
    test::pumpUntil([&] { return staffSeen.size() == 1 && eventsSeen.size() == 1; });
    // `manager()` was not called here, so the first staff snapshot is empty.
    EXPECT_TRUE(staffSeen[0].empty());

    await(repo_.ensureDefaultStaff());
    test::pumpUntil([&] { return staffSeen.size() == 2; });
    // `ensureDefaultStaff` creates two accounts, listed by full name.
    ASSERT_EQ(staffSeen[1].size(), 2u);
    EXPECT_EQ(staffSeen[1][0].fullName, "Cashier 1");
    EXPECT_EQ(staffSeen[1][1].fullName, "Store Manager");

    // Writes 101 reprint events, moving the clock one second every tenth event.
    for (int i = 0; i < 101; ++i) {
        if (i % 10 == 0) clock_->set(clock_->now().addSecs(1));
        await(repo_.recordReceiptReprinted(QStringLiteral("RCP-%1").arg(i), "sale", std::nullopt,
                                           "someone"));
    }
    test::pumpUntil([&] {
        // The access-events query keeps 100 rows, newest first. The wait ends when the front row
        // is the last write, RCP-100.
        return !eventsSeen.empty() && eventsSeen.back().size() == 100 &&
               eventsSeen.back().front().detailsJson.contains("RCP-100");
    });
    // The oldest kept row is RCP-1, so RCP-0 was dropped. The quotes stop RCP-10 through RCP-19
    // from matching.
    EXPECT_TRUE(eventsSeen.back().back().detailsJson.contains("\"RCP-1\""));
}

}  // namespace
}  // namespace quillo
