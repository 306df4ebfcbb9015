/*
 * Drives the PIN sign-in, PIN change and approval dialogs, the permission gate page and the staff
 * chip as real widgets in a shown window. They run over a test store with a fixed clock, and
 * screenshots are taken at key states. Dialogs open through static functions that return futures;
 * the tests click controls by object name, read labels, and pump the event loop until asynchronous
 * checks settle. Cases cover one check on the fourth digit, a forced change for default PINs,
 * change-field refusals, approval only by a qualified non-default PIN, the barrier tint, a gate
 * following live edits, and chip labels at three sizes.
 */
#include "features/auth/presentation/change_pin_dialog.h"
#include "features/auth/presentation/permission_gate.h"
#include "features/auth/presentation/pin_login_dialog.h"
#include "features/auth/presentation/staff_chip.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/page_navigator.h"
#include "features/auth/domain/staff_role.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <qcoro/qcorofuture.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace quillo {
namespace {

using namespace quillo::test;
using Answer = std::optional<StaffUser>;

// Turns a QFuture into the task type the authenticate check returns, so a test can answer it later
// through a promise.
QCoro::Task<Answer> answerOf(QFuture<Answer> future) {
    const Answer answer = co_await future;
    co_return answer;
}

// The till's window over a real store, with the clock standing still.
class PinDialogsTest : public ScreenFixture {
protected:
    PinDialogsTest() {
        screen_ = new QWidget;
        showRoot(screen_);
        // The root widget is shown and the default staff created before each test, so dialogs open
        // from a visible screen with the default accounts in place.
        await(repo_.ensureDefaultStaff());
    }
    StaffUser byUsername(const QString& username) {
        return store_.sync([username](Conn& c) {
            // Expects exactly one staff row with that username.
            return c.single<StaffUser>(QStringLiteral("WHERE \"username\" = ?"), {username});
        });
    }
    QWidget* top() {
        DialogRoute* route = dialogs().topRoute();
        // The content of the topmost dialog route, or null once every dialog has closed, which the
        // pumpUntil conditions check for.
        return route ? route->content() : nullptr;
    }
    void press(const QString& keys) {
        // Each character k clicks the button named pinKey followed by k, so press("12") clicks
        // pinKey1 then pinKey2.
        for (QChar k : keys) click(top(), QStringLiteral("pinKey") + k);
    }
    // The dots widget reports progress in its accessible description, such as "2 of 4".
    QString dots() { return control(top(), QStringLiteral("pinDots"))->accessibleDescription(); }
    QString error(const QString& name = QStringLiteral("pinLoginError")) {
        return control<QLabel>(top(), name)->text();
    }
    QFuture<Answer> signIn() {
        return PinLoginDialog::showLogin(screen_, repo_, QStringLiteral("Enter your 4-digit PIN"),
                                         QStringLiteral("Staff Sign In"));
    }
    StaffUser supervisor() {
        const StaffUser boss = byUsername(QStringLiteral("manager"));
        return await(
            repo_.createStaff({.actorId = boss.id,
                               .fullName = "Sam Supervisor",
                               .username = "sam",
                               .roleName = "supervisor",
                               .pin = "2468",
                               .permissions = StaffRole(StaffRole::supervisor).defaults()}));
    }
    qint64 events(const QString& action) {
        return store_.sync([action](Conn& c) {
            return c.queryInteger(
                QStringLiteral("SELECT COUNT(*) FROM staff_access_events WHERE action = ?"),
                {action});
        });
    }

    // The screen the dialogs are opened from.
    QWidget* screen_;
    TestStore store_;
    // The repository shares this fixed clock, so stored times do not depend on when the test runs.
    std::shared_ptr<FakeClock> clock_ =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 1, 15), QTime(9, 30), QTimeZone::utc()));
    // Declared after store_ and clock_, so both exist when it is built; ids come from a sequence
    // with the "s-" prefix and are predictable.
    StaffRepository repo_{store_.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("s-")),
                          clock_};
};

TEST_F(PinDialogsTest, TheKeypadChecksOnTheFourthDigitOnceAndKeepsTheErrorUntilADigit) {
    QStringList asked;
    std::shared_ptr<QPromise<Answer>> pending;
    // authenticate records each PIN and returns a task tied to a fresh promise, leaving the check
    // open until the test finishes it; approve is empty and no user counts as having a default
    // PIN.
    PinLoginViewModel::Checks checks{.authenticate =
                                         [&](QString pin) {
                                             asked << pin;
                                             pending = std::make_shared<QPromise<Answer>>();
                                             pending->start();
                                             return answerOf(pending->future());
                                         },
                                     .approve = {},
                                     .usesDefaultPin = [](const StaffUser&) { return false; }};
    QFuture<Answer> result =
        PinLoginDialog::showLogin(screen_, checks, {}, QStringLiteral("Enter your 4-digit PIN"),
                                  QStringLiteral("Staff Sign In"));
    screenshot(QStringLiteral("pin_login"), QStringLiteral("sign-in"));

    press(QStringLiteral("123"));
    EXPECT_TRUE(asked.isEmpty()) << "three digits make no call";
    press(QStringLiteral("4"));
    EXPECT_EQ(asked, QStringList{"1234"});
    // A key pressed while the check runs changes nothing.
    QTest::mouseClick(control<QPushButton>(top(), QStringLiteral("pinKey5")), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(top(), QStringLiteral("pinBackspace")), Qt::LeftButton);
    EXPECT_EQ(dots(), "4 of 4");
    EXPECT_EQ(asked.size(), 1);

    // Finishing with an empty answer stands for an unknown PIN; the dialog then shows the error
    // and clears the dots.
    pending->addResult(Answer());
    pending->finish();
    pumpUntil([&] { return !error().isEmpty(); });
    EXPECT_EQ(error(), "Incorrect PIN. Please try again.");
    EXPECT_EQ(dots(), "0 of 4");
    screenshot(QStringLiteral("pin_login"), QStringLiteral("incorrect"));

    // Backspace with no digits keeps the error; only a digit clears it.
    click(top(), QStringLiteral("pinBackspace"));
    EXPECT_EQ(error(), "Incorrect PIN. Please try again.") << "nothing to remove keeps the error";
    press(QStringLiteral("7"));
    EXPECT_EQ(error(), "");
    EXPECT_FALSE(result.isFinished());
    click(top(), QStringLiteral("pinClear"));
    EXPECT_EQ(dots(), "0 of 4");
    // Sign-in offers no way out: neither Escape nor a click outside closes it.
    QTest::keyClick(dialogs().topRoute(), Qt::Key_Escape);
    QTest::mouseClick(dialogs().topRoute(), Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    // Only the sign-in route is left, and it has no cancel button.
    EXPECT_EQ(dialogs().routes().size(), 1);
    EXPECT_EQ(top()->findChild<QPushButton*>(QStringLiteral("pinLoginCancel")), nullptr);
}

TEST_F(PinDialogsTest, ADefaultPinSignsInThroughTheChangeDialog) {
    const QString defaultPin = repo_.defaultPins().cashierPin;
    QFuture<Answer> result = signIn();
    // The cashier's default PIN is accepted but opens the change dialog instead of finishing the
    // sign-in.
    press(defaultPin);
    pumpUntil([&] { return top() && top()->objectName() == "changePinDialog"; });
    EXPECT_TRUE(control<QLineEdit>(top(), QStringLiteral("newPinField"))->hasFocus());
    screenshot(QStringLiteral("change_pin"), QStringLiteral("open"));

    // Going back returns to the keypad with a prompt and no digits, while the sign-in future stays
    // open.
    click(top(), QStringLiteral("changePinBack"));
    pumpUntil(
        [&] { return top() && top()->objectName() == "pinLoginDialog" && !error().isEmpty(); });
    EXPECT_EQ(error(), "Choose a new PIN to sign in.");
    EXPECT_EQ(dots(), "0 of 4");

    press(defaultPin);
    pumpUntil([&] { return top() && top()->objectName() == "changePinDialog"; });
    // Two digits in each field give the length error under the new PIN field.
    typeInto(top(), QStringLiteral("newPinField"), QStringLiteral("48"));
    typeInto(top(), QStringLiteral("confirmPinField"), QStringLiteral("48"));
    click(top(), QStringLiteral("changePinSave"));
    EXPECT_EQ(error(QStringLiteral("newPinError")), "Your new PIN must be exactly 4 digits.");
    EXPECT_TRUE(control<QLabel>(top(), QStringLiteral("newPinError"))->isVisible());
    screenshot(QStringLiteral("change_pin"), QStringLiteral("too-short"));
    // Checks the error layout at 1024x600, then returns to 1280x720 for later screenshots.
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("change_pin"), QStringLiteral("too-short-small"));
    resizeWindow(1280, 720);

    typeInto(top(), QStringLiteral("newPinField"), QStringLiteral("4826"));
    EXPECT_FALSE(control<QLabel>(top(), QStringLiteral("newPinError"))->isVisible())
        << "typing removes the error";
    typeInto(top(), QStringLiteral("confirmPinField"), QStringLiteral("4826"));
    // Return in the confirm field saves, and the sign-in future then resolves with the cashier row
    // carrying the new PIN's hash.
    QTest::keyClick(control<QLineEdit>(top(), QStringLiteral("confirmPinField")), Qt::Key_Return);
    const Answer row = await(result);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->username, "cashier1");
    EXPECT_EQ(row->pinHash, StaffRepository::hashPin(QStringLiteral("4826")));
    EXPECT_EQ(events(QStringLiteral("pin.changed_self")), 1);
    settle();
    EXPECT_TRUE(dialogs().routes().isEmpty());
}

TEST_F(PinDialogsTest, TheChangeFieldsTakeFourDigitsOnlyAndShowRefusals) {
    const StaffUser cashier = byUsername(QStringLiteral("cashier1"));
    QFuture<Answer> result =
        ChangePinDialog::show(screen_, repo_.defaultPins().cashierPin, cashier, repo_);
    auto* field = control<QLineEdit>(top(), QStringLiteral("newPinField"));
    field->setFocus();
    // Keystrokes are filtered, so of "4a8-2 6 9" only 4, 8, 2 and 6 remain and the fifth digit is
    // refused.
    QTest::keyClicks(field, QStringLiteral("4a8-2 6 9"));
    EXPECT_EQ(field->text(), "4826") << "letters and a fifth digit are dropped";
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    typeInto(top(), QStringLiteral("confirmPinField"), QStringLiteral("4827"));
    click(top(), QStringLiteral("changePinSave"));
    EXPECT_EQ(error(QStringLiteral("confirmPinError")), "The two PINs do not match.");
    EXPECT_EQ(error(QStringLiteral("changePinError")), "") << "a field's error stays under it";

    // Another account's published default passes the field checks and is refused asynchronously,
    // with the message in the dialog-wide label.
    typeInto(top(), QStringLiteral("newPinField"), repo_.defaultPins().managerPin);
    typeInto(top(), QStringLiteral("confirmPinField"), repo_.defaultPins().managerPin);
    click(top(), QStringLiteral("changePinSave"));
    pumpUntil([&] { return !error(QStringLiteral("changePinError")).isEmpty(); });
    EXPECT_EQ(error(QStringLiteral("changePinError")),
              "Default PINs (" + repo_.defaultPins().listed() + ") are published. Choose another.");
    screenshot(QStringLiteral("change_pin"), QStringLiteral("refused"));
    // Not closed by a click outside.
    QTest::mouseClick(dialogs().topRoute(), Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    EXPECT_FALSE(result.isFinished());
}

TEST_F(PinDialogsTest, ApprovalIsGivenOnlyByAQualifiedPinAndOtherwiseFalse) {
    const StaffUser sam = supervisor();
    const StaffUser cashier = byUsername(QStringLiteral("cashier1"));

    QFuture<bool> cancelled =
        PinLoginDialog::requirePermission(screen_, StaffPermission::voids, cashier.id, repo_);
    EXPECT_EQ(control<QLabel>(top(), QStringLiteral("pinLoginTitle"))->text(), "Approval required");
    screenshot(QStringLiteral("pin_login"), QStringLiteral("approval"));
    // Cancelling an approval resolves its future with false.
    click(top(), QStringLiteral("pinLoginCancel"));
    EXPECT_FALSE(await(cancelled));

    settle();
    QFuture<bool> outside =
        PinLoginDialog::requirePermission(screen_, StaffPermission::voids, cashier.id, repo_);
    // A click outside ends an approval dialog with false, unlike sign-in and PIN change.
    QTest::mouseClick(dialogs().topRoute(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(await(outside));

    settle();
    QFuture<bool> approved =
        PinLoginDialog::requirePermission(screen_, StaffPermission::voids, cashier.id, repo_);
    // The manager may approve voids but still has the default PIN, so approval is refused with a
    // message and the dialog stays open.
    press(repo_.defaultPins().managerPin);
    pumpUntil([&] { return !error().isEmpty(); });
    EXPECT_EQ(error(),
              "Store Manager still uses the default PIN. Sign in as them and "
              "choose a new PIN before approving.");
    screenshot(QStringLiteral("pin_login"), QStringLiteral("approval-refused"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("pin_login"), QStringLiteral("approval-refused-small"));
    // At 1024x600 the dialog still gets at least its preferred height.
    EXPECT_GE(top()->height(), top()->sizeHint().height()) << "nothing squeezed";
    // Sam's supervisor defaults include voids and his PIN is not a default, so this approves and
    // records one approval event.
    press(QStringLiteral("2468"));
    EXPECT_TRUE(await(approved));
    EXPECT_EQ(events(QStringLiteral("approval")), 1);
    expectNoDanglingReferences(store_.db());
}

TEST_F(PinDialogsTest, TheSignInBarrierTakesTheGivenTint) {
    QFuture<Answer> result =
        PinLoginDialog::showLogin(screen_, repo_, QStringLiteral("Enter your PIN to unlock"),
                                  QStringLiteral("Till locked"), QColor(10, 14, 20, 245));
    screenshot(QStringLiteral("pin_login"), QStringLiteral("idle-lock"));
    const QImage shot = window().grab().toImage();
    // Pixel (4, 4) lies outside the dialog, so its brightness shows the tint: alpha 245 of 255
    // over the till leaves a value below 40.
    EXPECT_LT(QColor(shot.pixel(4, 4)).value(), 40) << "almost nothing of the till shows through";
}

TEST_F(PinDialogsTest, TheGateFollowsTheStaffListLive) {
    const StaffUser boss = byUsername(QStringLiteral("manager"));
    const StaffUser cashier = byUsername(QStringLiteral("cashier1"));
    auto* child = new QLabel(QStringLiteral("Reports screen"));
    // The cashier lacks reports by default, so the restricted page shows first instead of the
    // child.
    auto* gate = new PermissionGate(repo_, cashier.id, StaffPermission::reports, child);
    QFuture<void> closed = navigator().push(gate);
    pumpUntil([&] { return gate->currentWidget()->objectName() == "permissionGateRestricted"; });
    settle();
    EXPECT_EQ(control<QLabel>(gate, QStringLiteral("permissionGateText"))->text(),
              PermissionGateViewModel::restrictedText(StaffPermission::reports));
    // The page says what is missing, with a picture, and offers the way back in its body.
    EXPECT_TRUE(control(gate, QStringLiteral("permissionGateIcon"))->isVisible());
    EXPECT_EQ(control<QLabel>(gate, QStringLiteral("permissionGateNeeded"))->text(),
              QStringLiteral("Permission needed: ") +
                  StaffPermission(StaffPermission::reports).label() + QLatin1Char('\n') +
                  StaffPermission(StaffPermission::reports).description());
    EXPECT_TRUE(control(gate, QStringLiteral("permissionGateBack"))->isVisible());
    screenshot(QStringLiteral("permission_gate"), QStringLiteral("restricted"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("permission_gate"), QStringLiteral("restricted-small"));
    resizeWindow(1280, 720);

    // The same update as in the view model tests, through the options struct form of updateStaff.
    auto setReports = [&](bool granted) {
        PermissionSet chosen = StaffRole(StaffRole::cashier).defaults();
        if (granted) chosen.insert(StaffPermission::reports);
        await(repo_.updateStaff({.actorId = boss.id,
                                 .staffId = cashier.id,
                                 .fullName = cashier.fullName,
                                 .username = cashier.username,
                                 .roleName = "cashier",
                                 .pin = std::nullopt,
                                 .permissions = chosen}));
    };
    setReports(true);
    pumpUntil([&] { return gate->currentWidget() == child; });
    setReports(false);
    pumpUntil([&] { return gate->currentWidget()->objectName() == "permissionGateRestricted"; });
    settle();
    // Back on the restricted page pops the gate from the navigator, finishing the future returned
    // by push.
    click(gate, QStringLiteral("permissionGateBack"));
    EXPECT_TRUE(closed.isFinished()) << "Back closes the gated page";
    EXPECT_EQ(navigator().topPage(), nullptr);
}

TEST_F(PinDialogsTest, TheStaffChipAtItsThreeSizes) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    int taps = 0;
    StaffUser ada;
    ada.fullName = QStringLiteral("Adaeze Nkechi Okonkwo-Williamson");
    ada.role = QStringLiteral("manager");
    // One chip per size, all for the same long name with the manager role, each adding to the
    // shared tap counter.
    for (StaffChipSize size : {StaffChipSize::full, StaffChipSize::compact, StaffChipSize::tiny}) {
        auto* chip = new StaffChip(bar);
        chip->setStaff(ada);
        chip->setSize(size);
        chip->setOnTap([&taps] { ++taps; });
        row->addWidget(chip);
    }
    auto* nobody = new StaffChip(bar);
    nobody->setObjectName(QStringLiteral("nobodyChip"));
    row->addWidget(nobody);
    row->addStretch(1);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(bar);
    column->addStretch(1);
    showRoot(page);
    screenshot(QStringLiteral("staff_chip"), QStringLiteral("sizes"));

    const QList<StaffChip*> chips = bar->findChildren<StaffChip*>();
    ASSERT_EQ(chips.size(), 4);
    // The chips come back in creation order, full, compact and tiny. Tiny shows initials from the
    // first and last name, compact the first name, and the full label is held to at most 200
    // pixels wide.
    EXPECT_EQ(chips[2]->findChild<QLabel*>(QStringLiteral("staff-chip-label"))->text(), "AO");
    EXPECT_EQ(chips[1]->findChild<QLabel*>(QStringLiteral("staff-chip-label"))->text(), "Adaeze");
    EXPECT_LE(chips[0]->findChild<QLabel*>(QStringLiteral("staff-chip-label"))->width(), 200);
    // A chip with no staff set offers sign-in in both its tooltip and its label.
    EXPECT_EQ(nobody->toolTip(), "Sign in");
    EXPECT_EQ(nobody->findChild<QLabel*>(QStringLiteral("staff-chip-label"))->text(), "Sign In");
    QTest::mouseClick(chips[0], Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace quillo
