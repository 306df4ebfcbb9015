/*
 * Tests the staff-management screen model, the staff editor model and the access-history model
 * against the real repository that the fixture seeds. Helpers build each model the way the screen
 * does. `screen` pumps the event loop until the list has left Loading. `editor` first asks the
 * repository whether the actor may assign the Admin role, then passes that answer to the editor's
 * constructor. Tests then drive the models as the UI would and check their texts, switch states
 * and stored rows. Refusals are proved harmless by comparing a `tables()` snapshot taken before
 * the attempt with one taken after it.
 */
#include "features/auth/presentation/staff_permissions_view_model.h"
#include "features/auth/presentation/staff_access_history_view_model.h"
#include "features/auth/presentation/staff_editor_view_model.h"

#include "features/auth/domain/permission_rules.h"
#include "features/auth/staff_fixture.h"
#include "support/await.h"

#include <QSignalSpy>

namespace quillo {
namespace {

using test::await;
using test::pumpUntil;
using PermissionsShowing = StaffPermissionsViewModel::Showing;
using P = StaffPermission;

// The seeded manager and cashier, and the screen's and editor's models over the real accounts.
class StaffScreenModelTest : public test::StaffFixture {
protected:
    void SetUp() override {
        // `boss_` is the fixture's manager account and `cashier_` is the seeded account with
        // username cashier1. The short `create` overload and most tests act as `boss_`.
        boss_ = manager();
        cashier_ = byUsername(QStringLiteral("cashier1"));
    }

    StaffUser create(const StaffUser& actor, const QString& name, const QString& username,
                     StaffRole role, const QString& pin, PermissionSet permissions) {
        // Blocks until the repository's create finishes and returns the stored account. The
        // designated initializers must follow the request struct's declaration order, because C++
        // requires it.
        return await(repo_.createStaff({.actorId = actor.id,
                                        .fullName = name,
                                        .username = username,
                                        .roleName = role.name(),
                                        .pin = pin,
                                        .permissions = std::move(permissions)}));
    }
    StaffUser create(const QString& name, const QString& username, StaffRole role,
                     const QString& pin) {
        // Acts as `boss_` and gives the account exactly its role's default permissions.
        return create(boss_, name, username, role, pin, role.defaults());
    }
    // A screen model once the staff list has arrived.
    std::unique_ptr<StaffPermissionsViewModel> screen(std::optional<QString> signedIn) {
        auto model = std::make_unique<StaffPermissionsViewModel>(repo_, std::move(signedIn));
        // Waits for whichever state replaces Loading, so callers see List, NotAvailable or Failed,
        // never the loading state.
        pumpUntil([&] { return model->showing() != PermissionsShowing::Loading; });
        return model;
    }
    std::unique_ptr<StaffEditorViewModel> editor(const StaffUser& actor,
                                                 std::optional<StaffUser> edited) {
        // The Admin-role answer is resolved once, before construction, because the editor takes it
        // as a plain bool.
        const bool admin = await(repo_.canAssignAdmin(actor));
        return std::make_unique<StaffEditorViewModel>(repo_, actor, std::move(edited), admin);
    }
    // Saves and waits until the editor has either closed or shown its refusal.
    bool save(StaffEditorViewModel& editor) {
        // The spy is attached before `save()` so that a `saved` emission during the save is
        // counted.
        QSignalSpy saved(&editor, &StaffEditorViewModel::saved);
        await(editor.save());
        // After awaiting, a save that did not emit `saved` must no longer be in progress.
        // Otherwise the editor would be stuck showing "Saving…".
        EXPECT_FALSE(editor.isSaving() && saved.isEmpty());
        // True only when the editor reported a completed save. A refusal leaves the spy empty.
        return !saved.isEmpty();
    }
    static std::optional<StaffPermissionSwitch> switchOf(const StaffEditorViewModel& editor,
                                                         StaffPermission permission) {
        // Returns the first switch for that permission, or nullopt when the editor lists none.
        for (const StaffPermissionSwitch& s : editor.switches())
            if (s.permission == permission) return s;
        return std::nullopt;
    }
    static QStringList roleLabels(const StaffEditorViewModel& editor, bool enabledOnly) {
        QStringList labels;
        for (const StaffRoleChoice& c : editor.roleChoices())
            if (c.enabled || !enabledOnly) labels << c.label;
        return labels;
    }

    StaffUser boss_;
    StaffUser cashier_;
};

TEST_F(StaffScreenModelTest, ManagementIsClosedToAnyoneWithoutStaffAccess) {
    // Three ways to lack staff access: a cashier who has no staff permission, an id that matches
    // no account, and no signed-in user at all.
    for (const std::optional<QString>& id :
         {std::optional<QString>(cashier_.id), std::optional<QString>(QStringLiteral("nobody")),
          std::optional<QString>()}) {
        SCOPED_TRACE(id.value_or(QStringLiteral("<none>")).toStdString());
        auto model = screen(id);
        EXPECT_EQ(model->showing(), PermissionsShowing::NotAvailable);
        EXPECT_FALSE(model->managementOpen());
    }
    EXPECT_EQ(StaffPermissionsViewModel::kNotAvailable,
              "Staff-management access is not available for this account.");

    // Revoking the permission while the screen is open closes management at once.
    PermissionSet withStaff = StaffRole(StaffRole::supervisor).defaults();
    withStaff.insert(P::staff);
    const StaffUser sue =
        create(boss_, "Sue Supervisor", "sue", StaffRole::supervisor, "2468", withStaff);
    auto model = screen(sue.id);
    EXPECT_EQ(model->showing(), PermissionsShowing::List);
    // This update removes the staff permission by saving plain supervisor defaults.
    await(repo_.updateStaff({.actorId = boss_.id,
                             .staffId = sue.id,
                             .fullName = sue.fullName,
                             .username = sue.username,
                             .roleName = "supervisor",
                             .pin = std::nullopt,
                             .permissions = StaffRole(StaffRole::supervisor).defaults()}));
    // The screen calls nothing to reload here; it must notice the change to `sue`'s row by itself.
    pumpUntil([&] { return model->showing() == PermissionsShowing::NotAvailable; });
    EXPECT_FALSE(model->managementOpen());
}

TEST_F(StaffScreenModelTest, CardsReadTheirAccountsAndTheActorCannotDisableThemselves) {
    create("Sam Supervisor", "sam", StaffRole::supervisor, "2468");
    // Disables the cashier so that one card shows the disabled detail and the Reactivate label.
    await(repo_.setActive(false, boss_.id, cashier_.id));
    // A role text that names no role is shown as stored.
    const StaffUser odd = create("Tola Temp", "tola", StaffRole::cashier, "1357");
    // Writes an unknown role straight into the table, past the repository's role checks.
    store_.sync([&odd](Conn& c) {
        c.execute(QStringLiteral("UPDATE staff_users SET role = 'owner' WHERE id = ?"), {odd.id});
    });

    auto model = screen(boss_.id);
    ASSERT_EQ(model->showing(), PermissionsShowing::List);
    // Active accounts are `boss_`, sam and tola (3). Only the cashier is disabled (1).
    EXPECT_EQ(model->headerText(), "3 active · 1 disabled");
    const std::vector<StaffCard>& cards = model->cards();
    ASSERT_EQ(cards.size(), 4u);
    struct Expected {
        const char* title;
        const char* detail;
        std::optional<QString> toggle;
    };
    // The expected order is alphabetical by full name. The signed-in account's card gets "(You)"
    // and has no toggle. The supervisor card counts 8 permissions, the manager card 18, and the
    // unknown role 0.
    const Expected expected[] = {
        {"Cashier 1", "@cashier1 · Cashier\nDisabled · sign-in blocked",
         QStringLiteral("Reactivate account")},
        {"Sam Supervisor", "@sam · Supervisor\n8 permissions", QStringLiteral("Disable account")},
        {"Store Manager (You)", "@manager · Manager\n18 permissions", std::nullopt},
        {"Tola Temp", "@tola · owner\n0 permissions", QStringLiteral("Disable account")},
    };
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(cards[i].title, expected[i].title);
        EXPECT_EQ(cards[i].detail, expected[i].detail);
        EXPECT_EQ(cards[i].toggleLabel, expected[i].toggle);
    }
    EXPECT_EQ(cards[0].actionsName, "Actions for Cashier 1");
    EXPECT_FALSE(cards[0].active);
    // The accessible actions name uses the plain full name, without the "(You)" suffix.
    EXPECT_EQ(cards[2].actionsName, "Actions for Store Manager");
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffScreenModelTest, ConfirmationsAndTogglingFollowTheAccounts) {
    // `toggleConfirmation` is static and builds its texts only from the account passed in. An
    // active account gets the disable wording.
    const StaffToggleConfirmation disable = StaffPermissionsViewModel::toggleConfirmation(cashier_);
    EXPECT_EQ(disable.title, "Disable staff account?");
    EXPECT_EQ(disable.text,
              "Cashier 1 will lose access immediately. Sales and shift history will be kept.");
    EXPECT_EQ(disable.confirmLabel, "Disable account");

    auto model = screen(boss_.id);
    auto disabling = model->toggleActive(cashier_);
    // A nullopt result means the toggle went through. A refusal would come back as text.
    EXPECT_EQ(await(std::move(disabling)), std::nullopt);
    // With the cashier disabled, only `boss_` remains active among the two seeded accounts.
    pumpUntil([&] { return model->headerText() == "1 active · 1 disabled"; });
    // Reads the refreshed row, so the confirmation sees the account as inactive and switches to
    // the reactivate wording.
    const StaffUser disabled = *model->row(cashier_.id);
    const StaffToggleConfirmation reactivate =
        StaffPermissionsViewModel::toggleConfirmation(disabled);
    EXPECT_EQ(reactivate.title, "Reactivate staff?");
    EXPECT_EQ(reactivate.text, "Cashier 1 will be able to sign in again.");
    EXPECT_EQ(reactivate.confirmLabel, "Reactivate");

    // A refusal comes back with its kind's prefix and changes nothing.
    const StaffUser admin = create("Ada Admin", "ada", StaffRole::admin, "1470");
    const auto before = tables();
    auto refused = model->toggleActive(admin);
    // The screen model returns the repository's refusal as a string rather than throwing it.
    EXPECT_EQ(await(std::move(refused)),
              QStringLiteral("Only an Admin can change an Admin account."));
    EXPECT_EQ(tables(), before);
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffScreenModelTest, AManagerCannotGiveOrChangeTheAdminRoleOnceAnAdminExists) {
    // A new store's manager may make the first admin.
    auto first = editor(boss_, std::nullopt);
    // Before any admin exists, the Admin choice is offered and enabled for the manager.
    EXPECT_TRUE(roleLabels(*first, true).contains("Admin"));
    const StaffUser admin = create("Ada Admin", "ada", StaffRole::admin, "1470");

    auto adding = editor(boss_, std::nullopt);
    // Once an admin exists, a new-staff editor leaves Admin out of its choices entirely.
    EXPECT_EQ(roleLabels(*adding, false),
              QStringList({"Manager", "Supervisor", "Cashier", "Inventory Staff", "Accountant"}));

    auto editing = editor(boss_, admin);
    EXPECT_EQ(editing->role(), StaffRole::admin);
    // Editing an existing admin still lists Admin, first and disabled, so the current role can be
    // shown.
    EXPECT_EQ(roleLabels(*editing, false).first(), "Admin");
    EXPECT_FALSE(editing->roleChoices().first().enabled);
    editing->chooseRole(StaffRole::admin);
    editing->setName(QStringLiteral("Ada A. Admin"));
    const auto before = tables();
    // The editor lets the save reach the repository, which refuses it. The typed name survives and
    // no row changes.
    EXPECT_FALSE(save(*editing));
    EXPECT_EQ(editing->error(), QStringLiteral("Only an Admin can change an Admin account."));
    EXPECT_FALSE(editing->isSaving());
    EXPECT_EQ(editing->name(), "Ada A. Admin");
    EXPECT_EQ(tables(), before);
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffScreenModelTest, ASupervisorOnlySwitchesOnWhatTheyHold) {
    // `sue` holds supervisor defaults plus staff, but not reports.
    PermissionSet withStaff = StaffRole(StaffRole::supervisor).defaults();
    withStaff.insert(P::staff);
    const StaffUser sue =
        create(boss_, "Sue Supervisor", "sue", StaffRole::supervisor, "2468", withStaff);
    const StaffUser books = create("Bola Books", "bola", StaffRole::accountant, "1357");

    auto forCashier = editor(sue, cashier_);
    EXPECT_EQ(forCashier->title(), "Edit Staff");
    const auto cashierReports = switchOf(*forCashier, P::reports);
    // The cashier lacks reports and `sue` cannot grant it, so the switch is off and locked. The
    // `setPermission` call below is ignored.
    EXPECT_FALSE(cashierReports->on);
    EXPECT_FALSE(cashierReports->enabled);
    forCashier->setPermission(P::reports, true);
    EXPECT_FALSE(forCashier->permissions().contains(P::reports));
    // What the supervisor holds can be switched either way.
    EXPECT_TRUE(switchOf(*forCashier, P::returns)->enabled);

    auto forAccountant = editor(sue, books);
    const auto accountantReports = switchOf(*forAccountant, P::reports);
    // The accountant already holds reports, so its switch is on and enabled, even though `sue`
    // lacks reports.
    EXPECT_TRUE(accountantReports->on);
    EXPECT_TRUE(accountantReports->enabled);
    const auto before = tables();
    // Saving any change to an account that holds permissions the actor lacks is refused, with
    // nothing written.
    EXPECT_FALSE(save(*forAccountant));
    EXPECT_EQ(forAccountant->error(),
              QStringLiteral("You cannot change an account with permissions you do not have."));
    EXPECT_EQ(tables(), before);
}

TEST_F(StaffScreenModelTest, ARoleChangeOrRoleDefaultsResetsEverySwitch) {
    auto model = editor(boss_, cashier_);
    EXPECT_EQ(model->permissions(), StaffRole(StaffRole::cashier).defaults());
    // These manual changes are thrown away by the role change that follows.
    model->setPermission(P::voids, false);
    model->setPermission(P::reports, true);
    model->chooseRole(StaffRole::inventory);
    EXPECT_EQ(model->role(), StaffRole::inventory);
    // Choosing a role replaces the whole set with that role's defaults. Manual edits made
    // beforehand are not kept.
    EXPECT_EQ(model->permissions(), StaffRole(StaffRole::inventory).defaults());
    model->setPermission(P::catalogue, false);
    model->setPermission(P::sync, true);
    // `resetToRoleDefaults` restores the current role's defaults the same way.
    model->resetToRoleDefaults();
    EXPECT_EQ(model->permissions(), StaffRole(StaffRole::inventory).defaults());
    QStringList on;
    for (const StaffPermissionSwitch& s : model->switches())
        if (s.on) on << s.permission.name();
    // Collected in the editor's switch order. These are exactly the inventory role's defaults.
    EXPECT_EQ(on, QStringList({"catalogue", "inventory", "purchasing", "transfers"}));
}

TEST_F(StaffScreenModelTest, ADisabledAccountShowsWhatItWouldRegain) {
    // Disables the cashier before opening the editor on the refreshed row.
    await(repo_.setActive(false, boss_.id, cashier_.id));
    auto model = editor(boss_, byUsername(QStringLiteral("cashier1")));
    // Although disabled, the account shows the permissions it would regain, which here are the
    // cashier defaults.
    EXPECT_EQ(model->permissions(), StaffRole(StaffRole::cashier).defaults());
    EXPECT_EQ(model->pinLabel(), "New PIN (leave blank to keep current PIN)");
}

TEST_F(StaffScreenModelTest, FieldChecksStopTheSaveWithTheirOwnTexts) {
    struct Case {
        const char* name;
        const char* username;
        const char* pin;
        std::optional<QString> nameError, usernameError, pinError;
    };
    const QString pinText = StaffEditorViewModel::kPinInvalid;
    const QString userText = StaffEditorViewModel::kUsernameInvalid;
    // Each case breaks one field, and only that field's error is set. Letters, three digits,
    // empty, and a leading space all fail the PIN check. " N " trims to a single character. "n", a
    // space and a non-ASCII letter each fail the username check.
    const Case cases[] = {
        {"Ngozi Eze", "ngozi", "12a4", {}, {}, pinText},
        {"Ngozi Eze", "ngozi", "123", {}, {}, pinText},
        {"Ngozi Eze", "ngozi", "", {}, {}, pinText},
        {"Ngozi Eze", "ngozi", " 123", {}, {}, pinText},
        {" N ", "ngozi", "4826", StaffEditorViewModel::kNameInvalid, {}, {}},
        {"Ngozi Eze", "n", "4826", {}, userText, {}},
        {"Ngozi Eze", "ngozi eze", "4826", {}, userText, {}},
        {"Ngozi Eze", "ngózi", "4826", {}, userText, {}},
    };
    EXPECT_EQ(pinText, "Enter exactly 4 digits.");
    EXPECT_EQ(userText, "Use 2–40 letters, numbers, dots, underscores or hyphens.");
    // Every case is stopped by the editor's own checks, so the tables must stay as they were.
    const auto before = tables();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.username) + "/" + c.pin);
        auto model = editor(boss_, std::nullopt);
        EXPECT_EQ(model->pinLabel(), "4-digit sign-in PIN");
        model->setName(QString::fromUtf8(c.name));
        model->setUsername(QString::fromUtf8(c.username));
        model->setPin(QString::fromUtf8(c.pin));
        EXPECT_FALSE(save(*model));
        EXPECT_EQ(model->nameError(), c.nameError);
        EXPECT_EQ(model->usernameError(), c.usernameError);
        EXPECT_EQ(model->pinError(), c.pinError);
        // `error()` stays empty because these local checks stop the save before the repository is
        // asked.
        EXPECT_EQ(model->error(), std::nullopt);
    }
    EXPECT_EQ(tables(), before);
    // The length limit is inclusive: 40 characters pass and 41 fail.
    EXPECT_EQ(StaffEditorViewModel::checkUsername(QString(41, u'x')), userText);
    EXPECT_EQ(StaffEditorViewModel::checkUsername(QString(40, u'x')), std::nullopt);
    // When editing, an empty PIN is allowed and means "keep the stored PIN".
    EXPECT_EQ(StaffEditorViewModel::checkPin(QString(), /*editing=*/true), std::nullopt);

    // Once shown, a message follows the typing.
    auto model = editor(boss_, std::nullopt);
    // No PIN message appears while the user types, until a save has been tried.
    model->setPin(QStringLiteral("12"));
    EXPECT_EQ(model->pinError(), std::nullopt);
    save(*model);
    EXPECT_EQ(model->pinError(), pinText);
    // Once shown, the message re-checks on each change and clears when the PIN becomes valid.
    model->setPin(QStringLiteral("1234"));
    EXPECT_EQ(model->pinError(), std::nullopt);
}

TEST_F(StaffScreenModelTest, AddingAndEditingSaveThroughTheAccounts) {
    auto adding = editor(boss_, std::nullopt);
    EXPECT_EQ(adding->title(), "Add Staff");
    // A new-staff editor starts with the Cashier role.
    EXPECT_EQ(adding->role(), StaffRole::cashier);
    adding->setName(QStringLiteral("Ngozi Eze"));
    adding->setUsername(QStringLiteral("Ngozi.Eze"));
    adding->setPin(QStringLiteral("4826"));
    adding->chooseRole(StaffRole::supervisor);
    adding->setPermission(P::reports, true);
    // While it saves nothing can be changed or pressed.
    QSignalSpy saved(adding.get(), &StaffEditorViewModel::saved);
    // Not awaited yet, so the in-progress state can be inspected first.
    auto saving = adding->save();
    EXPECT_TRUE(adding->isSaving());
    EXPECT_EQ(adding->saveLabel(), "Saving…");
    EXPECT_FALSE(adding->canChangeRole());
    for (const StaffPermissionSwitch& s : adding->switches()) EXPECT_FALSE(s.enabled);
    // While saving, the role change is ignored and the role stays Supervisor.
    adding->chooseRole(StaffRole::cashier);
    EXPECT_EQ(adding->role(), StaffRole::supervisor);
    await(std::move(saving));
    EXPECT_EQ(saved.size(), 1);
    // The username was typed in mixed case and is stored in lower case.
    const StaffUser ngozi = byUsername(QStringLiteral("ngozi.eze"));
    // The stored set is supervisor defaults plus the manually added reports.
    PermissionSet expected = StaffRole(StaffRole::supervisor).defaults();
    expected.insert(P::reports);
    EXPECT_EQ(effectivePermissions(ngozi), expected);
    EXPECT_EQ(ngozi.pinHash, StaffRepository::hashPin(QStringLiteral("4826")));

    // An empty PIN keeps the stored one.
    auto editing = editor(boss_, ngozi);
    // The editor never shows the stored PIN, so the PIN field starts empty.
    EXPECT_EQ(editing->pin(), "");
    editing->setName(QStringLiteral("Ngozi A. Eze"));
    EXPECT_TRUE(save(*editing));
    const StaffUser after = byUsername(QStringLiteral("ngozi.eze"));
    EXPECT_EQ(after.fullName, "Ngozi A. Eze");
    EXPECT_EQ(after.pinHash, ngozi.pinHash);
    const std::vector<StaffAccessEvent> updated = events(QStringLiteral("updated"));
    ASSERT_EQ(updated.size(), 1u);
    // The update event records that the PIN did not change.
    EXPECT_TRUE(updated[0].detailsJson.endsWith(QStringLiteral(",\"pinChanged\":false}")));
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffScreenModelTest, AUsernameInUseInAnyLetterCaseKeepsTheEditorOpen) {
    auto model = editor(boss_, std::nullopt);
    model->setName(QStringLiteral("Second Cashier"));
    // This collides with the seeded "cashier1" despite the different case. The repository refuses
    // it, not the editor's checks.
    model->setUsername(QStringLiteral("CASHIER1"));
    model->setPin(QStringLiteral("4826"));
    model->setPermission(P::voids, false);
    const auto before = tables();
    EXPECT_FALSE(save(*model));
    EXPECT_EQ(model->error(), QStringLiteral("This username is already in use."));
    // After the refusal, every typed value and the changed switch are kept, so the user can retry.
    EXPECT_EQ(model->name(), "Second Cashier");
    EXPECT_EQ(model->username(), "CASHIER1");
    EXPECT_EQ(model->pin(), "4826");
    EXPECT_FALSE(model->permissions().contains(P::voids));
    EXPECT_EQ(tables(), before);

    // The next try clears the error line before it asks the accounts again.
    model->setUsername(QStringLiteral("cashier2"));
    EXPECT_TRUE(save(*model));
    EXPECT_EQ(model->error(), std::nullopt);
    test::expectNoDanglingReferences(store_.db());
}

TEST_F(StaffScreenModelTest, FailedListsShowTheirOwnTexts) {
    // Dropping both tables makes every staff and history load fail.
    store_.sync([](Conn& c) {
        c.execute(QStringLiteral("DROP TABLE staff_access_events"));
        c.execute(QStringLiteral("DROP TABLE staff_users"));
    });
    auto model = screen(boss_.id);
    EXPECT_EQ(model->showing(), PermissionsShowing::Failed);
    EXPECT_FALSE(model->managementOpen());
    // A failed load shows no cards and keeps management closed.
    EXPECT_TRUE(model->cards().empty());

    // The history model gets an empty name map here; only the failure text is checked.
    StaffAccessHistoryViewModel history(repo_, {});
    pumpUntil([&] { return history.showing() != StaffAccessHistoryViewModel::Showing::Loading; });
    EXPECT_EQ(history.showing(), StaffAccessHistoryViewModel::Showing::Failed);
    EXPECT_EQ(history.stateText(), "Could not load access history.");
}

TEST_F(StaffScreenModelTest, HistoryFollowsNewEventsAndNamesAccountsAsListed) {
    auto screenModel = screen(boss_.id);
    // The history model receives the name map as it stands when the history opens.
    StaffAccessHistoryViewModel history(repo_, screenModel->namesById());
    pumpUntil([&] { return history.showing() != StaffAccessHistoryViewModel::Showing::Loading; });
    EXPECT_EQ(history.showing(), StaffAccessHistoryViewModel::Showing::Empty);
    EXPECT_EQ(history.stateText(), "No staff access changes yet.");

    await(repo_.setActive(false, boss_.id, cashier_.id));
    // Disabling the cashier appends one event, which the history picks up without being reloaded.
    pumpUntil([&] { return history.events()->rowCount() == 1; });
    EXPECT_EQ(history.showing(), StaffAccessHistoryViewModel::Showing::List);
    const StaffAccessEvent& event = history.events()->rowAt(0);
    EXPECT_EQ(history.headline(event), "Cashier 1 · deactivated");
    // The byline shows the event time converted to local time.
    const QString local = event.occurredAt.toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(history.byline(event), "By Store Manager · " + local);

    // An account made after the history opened is not listed: its id shows as it is.
    clock_->advanceMs(65'000);
    const StaffUser ngozi = create("Ngozi Eze", "ngozi", StaffRole::cashier, "4826");
    pumpUntil([&] { return history.events()->rowCount() == 2; });
    const StaffAccessEvent& created = history.events()->rowAt(0);
    // The account did not exist when the name map was taken, so its raw id is shown instead of a
    // name.
    EXPECT_EQ(history.headline(created), ngozi.id + " · created");
    const StaffAccessEvent stored = events(QStringLiteral("created")).at(0);
    EXPECT_EQ(created.detailsJson, stored.detailsJson);
    // The created event's details are an exact JSON snapshot: name, username, role, active flag
    // and the cashier default permissions, in that order.
    EXPECT_EQ(created.detailsJson,
              "{\"name\":\"Ngozi Eze\",\"username\":\"ngozi\",\"role\":\"cashier\",\"active\":true,"
              "\"permissions\":[\"checkout\",\"customers\",\"sales\",\"discounts\",\"voids\","
              "\"register\"]}");
    test::expectNoDanglingReferences(store_.db());
}

}  // namespace
}  // namespace quillo
