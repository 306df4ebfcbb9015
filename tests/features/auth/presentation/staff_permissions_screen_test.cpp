/*
 * Drives StaffPermissionsScreen as real widgets over a test store. The fixture seeds the default
 * accounts, adds three more, and disables one of them. open shows the screen for a given signed-in
 * id and waits until loading ends. Cards and their actions buttons are clicked at positions taken
 * from the list's visual rects, and dialogs are found through the dialog host. Each test checks
 * both the widgets and the rows or audit events in the store. Screenshots are only checked to be
 * non-empty.
 */
#include "features/auth/presentation/staff_permissions_screen.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "features/auth/domain/staff_role.h"
#include "features/auth/presentation/staff_access_history_dialog.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>

namespace quillo {
namespace {

using namespace quillo::test;

// The till's window over a real store with the seeded accounts and a few more.
class StaffPermissionsScreenTest : public ScreenFixture {
protected:
    // This leaves five accounts, four active and one disabled, which are the counts the first test
    // reads.
    StaffPermissionsScreenTest() {
        await(repo_.ensureDefaultStaff());
        boss_ = byUsername(QStringLiteral("manager"));
        cashier_ = byUsername(QStringLiteral("cashier1"));
        create("Amaka Obi", "amaka", StaffRole::supervisor, "2468");
        create("Dayo Stock", "dayo", StaffRole::inventory, "1357");
        const StaffUser tunde = create("Tunde Books", "tunde", StaffRole::accountant, "8024");
        // The manager does the disable, which writes the one "deactivated" event that later tests
        // count from.
        await(repo_.setActive(false, boss_.id, tunde.id));
    }

    // Reads the row straight from the database, bypassing the repository.
    StaffUser byUsername(const QString& username) {
        return store_.sync([username](Conn& c) {
            return c.single<StaffUser>(QStringLiteral("WHERE \"username\" = ?"), {username});
        });
    }
    // Created by the manager with the role's default permissions.
    StaffUser create(const QString& name, const QString& username, StaffRole role,
                     const QString& pin) {
        return await(repo_.createStaff({.actorId = boss_.id,
                                        .fullName = name,
                                        .username = username,
                                        .roleName = role.name(),
                                        .pin = pin,
                                        .permissions = role.defaults()}));
    }
    // Counts audit rows for one action straight from staff_access_events.
    qint64 events(const QString& action) {
        return store_.sync([action](Conn& c) {
            return c.queryInteger(
                QStringLiteral("SELECT COUNT(*) FROM staff_access_events WHERE action = ?"),
                {action});
        });
    }

    // Waits until the view model has left Loading and then settles, so the cards exist before any
    // click.
    void open(const std::optional<QString>& signedIn) {
        screen_ = new StaffPermissionsScreen({repo_}, signedIn);
        showRoot(screen_);
        pumpUntil([&] {
            return screen_->viewModel()->showing() != StaffPermissionsViewModel::Showing::Loading;
        });
        settle();
    }
    QListView* list() { return control<QListView>(screen_, QStringLiteral("staffList")); }
    // The list rows follow the order of the view model's cards, so a card's index is its row. When
    // no card matches, the failure is recorded and -1 is returned.
    int rowOf(const QString& fullName) {
        const auto& cards = screen_->viewModel()->cards();
        for (int i = 0; i < int(cards.size()); ++i)
            if (cards[std::size_t(i)].title == fullName) return i;
        ADD_FAILURE() << "no card for " << fullName.toStdString();
        return -1;
    }
    QRect rowRect(int row) { return list()->visualRect(list()->model()->index(row, 0)); }
    // Clicks at a fixed offset from the card's top-left corner, which opens the editor.
    void tapCard(const QString& fullName) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          rowRect(rowOf(fullName)).topLeft() + QPoint(120, 20));
    }
    QMenu* openMenu(const QString& fullName) {
        // Uses the same static rect function as the screen, so the click lands on the painted
        // actions button; the wait ends once the named menu is visible.
        const QRect button = StaffPermissionsScreen::actionsButtonRect(rowRect(rowOf(fullName)));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, button.center());
        QMenu* menu = nullptr;
        pumpUntil([&] {
            menu = screen_->findChild<QMenu*>(QStringLiteral("staffActionsMenu"));
            return menu && menu->isVisible();
        });
        return menu;
    }
    // A click on the barrier, well away from any dialog.
    void clickOutside() {
        // The editor stays open after this click, while the confirm dialog closes.
        QTest::mouseClick(dialogs().topRoute(), Qt::LeftButton, {}, QPoint(8, 8));
        settle();
    }
    QString cardDetail(const QString& fullName) {
        return screen_->viewModel()->cards()[std::size_t(rowOf(fullName))].detail;
    }

    TestStore store_;
    // A fixed UTC start time; it moves only through advanceMs.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(
        QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7), QTimeZone::utc()));
    // The repository shares the store's database and the fake clock with the test.
    StaffRepository repo_{store_.db(), std::make_unique<SequenceIdGenerator>(), clock_};
    StaffUser boss_;
    StaffUser cashier_;
    StaffPermissionsScreen* screen_ = nullptr;
};

TEST_F(StaffPermissionsScreenTest, ATapOnACardOpensTheEditorThatOnlyItsButtonsClose) {
    open(boss_.id);
    // The counts come from the fixture: four active, one disabled; the disabled account is still
    // listed, giving five rows.
    EXPECT_EQ(control<QLabel>(screen_, QStringLiteral("staffCounts"))->text(),
              "4 active · 1 disabled");
    EXPECT_TRUE(control<QWidget>(screen_, QStringLiteral("addStaff"))->isVisible());
    EXPECT_TRUE(control<QWidget>(screen_, QStringLiteral("staffAccessHistory"))->isVisible());
    EXPECT_EQ(list()->model()->rowCount(), 5);
    EXPECT_FALSE(screenshot("staff_permissions_screen", "list").isEmpty());

    tapCard(QStringLiteral("Cashier 1"));
    QWidget* editor = waitForDialog(QStringLiteral("staffEditorDialog"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(control<QLabel>(editor, QStringLiteral("staffEditorTitle"))->text(), "Edit Staff");
    EXPECT_EQ(control<QLineEdit>(editor, QStringLiteral("staffFullName"))->text(), "Cashier 1");
    EXPECT_EQ(control<QComboBox>(editor, QStringLiteral("staffRole"))->currentText(), "Cashier");
    EXPECT_TRUE(control<QCheckBox>(editor, QStringLiteral("permission_voids"))->isChecked());
    EXPECT_FALSE(control<QCheckBox>(editor, QStringLiteral("permission_reports"))->isChecked());

    // The editor closes only through its own buttons.
    clickOutside();
    EXPECT_EQ(dialog(), editor);

    // The PIN field is not filtered: a letter is typed and refused by the check.
    auto* pin = control<QLineEdit>(editor, QStringLiteral("staffPin"));
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    // Five characters are typed but the field keeps four, so the letter stays and the fifth
    // character is dropped.
    typeInto(editor, QStringLiteral("staffPin"), QStringLiteral("12a45"));
    EXPECT_EQ(pin->text(), "12a4");
    ASSERT_TRUE(click(editor, QStringLiteral("staffShowPin")));
    EXPECT_EQ(pin->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(control<QPushButton>(editor, QStringLiteral("staffShowPin"))->toolTip(), "Hide PIN");
    // Saving with a letter in the PIN keeps the dialog open and shows the digits error under the
    // field.
    ASSERT_TRUE(click(editor, QStringLiteral("staffEditorSave")));
    settle();
    EXPECT_EQ(control<QLabel>(editor, QStringLiteral("staffPinError"))->text(),
              "Enter exactly 4 digits.");
    EXPECT_EQ(dialog(), editor);
    EXPECT_FALSE(screenshot("staff_permissions_screen", "editor").isEmpty());

    ASSERT_TRUE(click(editor, QStringLiteral("staffEditorCancel")));
    pumpUntil([&] { return dialog() == nullptr; });

    // "Add Staff": a refusal stays in the editor's error line.
    ASSERT_TRUE(click(screen_, QStringLiteral("addStaff")));
    editor = waitForDialog(QStringLiteral("staffEditorDialog"));
    EXPECT_EQ(control<QLabel>(editor, QStringLiteral("staffEditorTitle"))->text(), "Add Staff");
    // No admin yet: the seeded manager may make the first.
    EXPECT_EQ(control<QComboBox>(editor, QStringLiteral("staffRole"))->itemText(0), "Admin");
    // The small till screen: the switches scroll, the buttons stay in reach.
    resizeWindow(1024, 600);
    // At the small size the dialog still fits the window height and Save remains visible.
    EXPECT_LE(editor->geometry().bottom(), 600);
    EXPECT_TRUE(control<QWidget>(editor, QStringLiteral("staffEditorSave"))->isVisible());
    EXPECT_FALSE(screenshot("staff_permissions_screen", "editor_small_screen").isEmpty());
    resizeWindow(1280, 720);
    typeInto(editor, QStringLiteral("staffFullName"), QStringLiteral("Second Cashier"));
    // Refused as already in use, although it differs from the seeded username only in case.
    typeInto(editor, QStringLiteral("staffUsername"), QStringLiteral("Cashier1"));
    typeInto(editor, QStringLiteral("staffPin"), QStringLiteral("5937"));
    ASSERT_TRUE(click(editor, QStringLiteral("staffEditorSave")));
    auto* error = control<QLabel>(editor, QStringLiteral("staffEditorError"));
    pumpUntil([&] { return !error->text().isEmpty(); });
    EXPECT_EQ(error->text(), "This username is already in use.");
    EXPECT_EQ(dialog(), editor);
    EXPECT_FALSE(screenshot("staff_permissions_screen", "editor_refused").isEmpty());
    typeInto(editor, QStringLiteral("staffUsername"), QStringLiteral("cashier2"));
    ASSERT_TRUE(click(editor, QStringLiteral("staffEditorSave")));
    pumpUntil([&] { return dialog() == nullptr; });
    // The new account appears as a sixth row without the test reloading the list.
    pumpUntil([&] { return list()->model()->rowCount() == 6; });
    expectNoDanglingReferences(store_.db());
}

TEST_F(StaffPermissionsScreenTest, AConfirmedDisableChangesTheCardThroughTheList) {
    open(boss_.id);
    // No disable entry on one's own card.
    QMenu* own = openMenu(QStringLiteral("Store Manager (You)"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->actions().size(), 1);
    // A doubled ampersand is how Qt action text shows a single literal ampersand.
    EXPECT_EQ(own->actions().first()->text(), "Edit role, permissions && PIN");
    own->close();
    settle();

    QMenu* menu = openMenu(QStringLiteral("Cashier 1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->accessibleName(), "Actions for Cashier 1");
    menu->findChild<QAction*>(QStringLiteral("staffToggleAction"))->trigger();
    QWidget* confirm = waitForDialog(QStringLiteral("confirmDialog"));
    EXPECT_EQ(control<QLabel>(confirm, QStringLiteral("confirmTitle"))->text(),
              "Disable staff account?");
    // A click outside cancels it and changes nothing.
    clickOutside();
    pumpUntil([&] { return dialog() == nullptr; });
    settle();
    // Cancelling wrote no new event; the count is still the fixture's one.
    EXPECT_EQ(events(QStringLiteral("deactivated")), 1);  // the one made by the set-up

    menu = openMenu(QStringLiteral("Cashier 1"));
    menu->findChild<QAction*>(QStringLiteral("staffToggleAction"))->trigger();
    confirm = waitForDialog(QStringLiteral("confirmDialog"));
    ASSERT_TRUE(click(confirm, QStringLiteral("confirmButton")));
    // The card's detail changes through the list's live data after the disable.
    pumpUntil([&] {
        return cardDetail(QStringLiteral("Cashier 1")).endsWith("Disabled · sign-in blocked");
    });
    EXPECT_EQ(events(QStringLiteral("deactivated")), 2);
    // A successful disable shows no message bar.
    EXPECT_FALSE(messenger().isShowing());
    EXPECT_EQ(control<QLabel>(screen_, QStringLiteral("staffCounts"))->text(),
              "3 active · 2 disabled");
    expectNoDanglingReferences(store_.db());
}

TEST_F(StaffPermissionsScreenTest, ARefusedDisableShowsARedBar) {
    // A manager may not disable an admin: the refusal appears as an error bar, and the account
    // stays active.
    create("Ada Admin", "ada", StaffRole::admin, "1470");
    open(boss_.id);
    QMenu* menu = openMenu(QStringLiteral("Ada Admin"));
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("staffToggleAction"))->trigger();
    QWidget* confirm = waitForDialog(QStringLiteral("confirmDialog"));
    ASSERT_TRUE(click(confirm, QStringLiteral("confirmButton")));
    pumpUntil([&] { return messenger().isShowing(); });
    EXPECT_EQ(messenger().currentText(), "Only an Admin can change an Admin account.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_TRUE(byUsername(QStringLiteral("ada")).isActive);
}

TEST_F(StaffPermissionsScreenTest, TheHistoryListsEventsLiveAndShowsTheirDetails) {
    open(boss_.id);
    ASSERT_TRUE(click(screen_, QStringLiteral("staffAccessHistory")));
    QWidget* history = waitForDialog(QStringLiteral("staffAccessHistoryDialog"));
    ASSERT_NE(history, nullptr);
    // The history dialog opens at a fixed size.
    EXPECT_EQ(history->size(), QSize(680, 440));
    auto* lines = control<QListView>(history, QStringLiteral("staffAccessHistoryList"));
    pumpUntil([&] { return lines->model()->rowCount() == 4; });
    settle();
    EXPECT_FALSE(screenshot("staff_permissions_screen", "history").isEmpty());

    // A new event appears while the dialog stays open.
    clock_->advanceMs(60'000);
    await(repo_.setActive(false, boss_.id, cashier_.id));
    pumpUntil([&] { return lines->model()->rowCount() == 5; });
    settle();
    const QRect first = lines->visualRect(lines->model()->index(0, 0));
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                      StaffAccessHistoryDialog::detailsButtonRect(first).center());
    QWidget* details = waitForDialog(QStringLiteral("changeDetailsDialog"));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(control<QPlainTextEdit>(details, QStringLiteral("changeDetailsText"))->toPlainText(),
              "{}");
    ASSERT_TRUE(click(details, QStringLiteral("changeDetailsClose")));
    // Closing the details puts the history dialog back on top.
    pumpUntil([&] { return dialog() == history; });
    ASSERT_TRUE(click(history, QStringLiteral("staffAccessHistoryClose")));
    pumpUntil([&] { return dialog() == nullptr; });
}

TEST_F(StaffPermissionsScreenTest, AnAccountWithoutStaffAccessSeesNoManagement) {
    // The cashier has no staff-management access, so the list shows the notice and both management
    // buttons are hidden.
    open(cashier_.id);
    EXPECT_EQ(control<QLabel>(screen_, QStringLiteral("listStateText"))->text(),
              "Staff-management access is not available for this account.");
    EXPECT_FALSE(control<QWidget>(screen_, QStringLiteral("addStaff"))->isVisible());
    EXPECT_FALSE(control<QWidget>(screen_, QStringLiteral("staffAccessHistory"))->isVisible());
}

}  // namespace
}  // namespace quillo
