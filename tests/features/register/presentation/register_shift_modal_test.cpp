/*
 * Drives the three register shift dialogs inside a shown window, backed by a real store, a
 * RegisterShiftRepository, a fake clock and shift ids drawn from a sequence. Each static
 * RegisterShiftModal::show* call returns a QFuture that finishes only when its dialog ends. top()
 * finds the dialog on the topmost route, and widgets are found by object name. settle and
 * pumpUntil run the event loop until asynchronous saves and loads have shown their results, and
 * screenshots are captured at chosen states and window sizes.
 */
#include "features/register/presentation/register_shift_modal.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/field_error.h"
#include "features/register/application/register_shift_repository.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace quillo;
using namespace quillo::test;

namespace {

// The three register dialogs in the till's window over a real store.
class RegisterShiftModalTest : public ScreenFixture {
protected:
    // The cashier's id and name set here appear in the dialog's cashier label and in the
    // already-open refusal text.
    RegisterShiftModalTest() {
        screen_ = new QWidget;
        showRoot(screen_);
        staff_.id = QStringLiteral("staff-1");
        staff_.fullName = QStringLiteral("Ada Obi");
    }
    // Returns null when no dialog route is open, which lets a test assert that a dialog is still
    // up.
    QWidget* top() {
        DialogRoute* route = dialogs().topRoute();
        return route ? route->content() : nullptr;
    }
    QLineEdit* field(const QString& name) { return control<QLineEdit>(top(), name); }
    // Opens a shift straight through the repository with a 1,000,000 kobo (₦10,000) float,
    // bypassing any dialog.
    RegisterShift openShift() {
        return await(shifts_.openShift(staff_.id, staff_.fullName, 1'000'000));
    }

    QWidget* screen_;
    TestStore store_;
    // The fake clock fixes time for shifts opened in these tests.
    std::shared_ptr<FakeClock> clock_ =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    RegisterShiftRepository shifts_{
        store_.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("shift-")), clock_};
    StaffUser staff_;
};

TEST_F(RegisterShiftModalTest, EnterWithoutTypingOpensWithTheDefaultFloat) {
    QFuture<std::optional<RegisterShift>> opened =
        RegisterShiftModal::showOpenShift(screen_, staff_, shifts_);
    settle();
    QLineEdit* amount = field(QStringLiteral("openingFloatField"));
    ASSERT_TRUE(amount);
    EXPECT_TRUE(amount->hasFocus());
    // The field starts with 10000 naira, all of it selected so that typing replaces it.
    EXPECT_EQ(amount->text(), "10000");
    EXPECT_EQ(amount->selectedText(), "10000");
    EXPECT_EQ(control<QLabel>(top(), QStringLiteral("openShiftCashier"))->text(),
              "Cashier: Ada Obi");
    screenshot(QStringLiteral("register_shift"), QStringLiteral("open"));

    // Neither Escape nor a click beside the dialog ends it.
    QTest::keyClick(amount, Qt::Key_Escape);
    // Clicks at (5, 5) on the route itself, i.e. outside the dialog's content.
    QTest::mouseClick(dialogs().topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    ASSERT_TRUE(top());
    // The dialog is still shown and its future has not finished after Escape and the outside
    // click.
    EXPECT_FALSE(opened.isFinished());

    QTest::keyClick(amount, Qt::Key_Return);
    const std::optional<RegisterShift> shift = await(opened);
    ASSERT_TRUE(shift);
    // Return submits the untouched default: 10000 naira × 100 = 1,000,000 kobo.
    EXPECT_EQ(shift->openingFloatKobo, 1'000'000);
    EXPECT_EQ(await(shifts_.getActiveShift()), shift);
}

TEST_F(RegisterShiftModalTest, AChipReplacesTheFloatAndARefusalStaysInTheDialog) {
    // The shift is already open, so the dialog's open will be refused.
    openShift();  // already open: the dialog's open is refused
    QFuture<std::optional<RegisterShift>> opened =
        RegisterShiftModal::showOpenShift(screen_, staff_, shifts_);
    settle();
    EXPECT_EQ(control<QPushButton>(top(), QStringLiteral("floatChip_20000"))->text(), "₦20,000");
    // The chip writes plain digits into the field and keeps focus there, so the cashier can edit
    // the amount straight away.
    click(top(), QStringLiteral("floatChip_20000"));
    EXPECT_EQ(field(QStringLiteral("openingFloatField"))->text(), "20000");
    EXPECT_TRUE(field(QStringLiteral("openingFloatField"))->hasFocus());

    click(top(), QStringLiteral("openShiftButton"));
    auto* error = control<QLabel>(top(), QStringLiteral("openShiftError"));
    // The refusal arrives asynchronously from the repository, so the loop runs until the form's
    // error label has text.
    pumpUntil([&] { return !error->text().isEmpty(); });
    EXPECT_EQ(error->text(), "A register shift is already open for Ada Obi.");
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(field(QStringLiteral("openingFloatField"))->text(), "20000");
    // The refused dialog stays open with the typed amount, and its future is still pending.
    EXPECT_FALSE(opened.isFinished());
}

TEST_F(RegisterShiftModalTest, AnUnreadableFloatIsSaidUnderTheFieldUntilEdited) {
    QFuture<std::optional<RegisterShift>> opened =
        RegisterShiftModal::showOpenShift(screen_, staff_, shifts_);
    settle();
    // An empty float cannot be read as an amount.
    typeInto(top(), QStringLiteral("openingFloatField"), QString());
    click(top(), QStringLiteral("openShiftButton"));
    settle();
    // The error shows under the float field, the field is flagged through its "invalid" property,
    // and the form-level error label stays hidden.
    auto* floatError = control<FieldError>(top(), QStringLiteral("moneyError"));
    EXPECT_EQ(floatError->shownError(), "Please enter a valid opening float amount.");
    EXPECT_TRUE(field(QStringLiteral("openingFloatField"))->property("invalid").toBool());
    EXPECT_FALSE(control<QLabel>(top(), QStringLiteral("openShiftError"))->isVisible());
    screenshot(QStringLiteral("register_shift"), QStringLiteral("open-no-float"));

    // Editing the field clears both the field error and the invalid flag before any new submit.
    typeInto(top(), QStringLiteral("openingFloatField"), QStringLiteral("5000"));
    EXPECT_EQ(floatError->shownError(), QString());
    EXPECT_FALSE(field(QStringLiteral("openingFloatField"))->property("invalid").toBool());
    click(top(), QStringLiteral("openShiftButton"));
    const std::optional<RegisterShift> shift = await(opened);
    ASSERT_TRUE(shift);
    // 5000 naira × 100 = 500,000 kobo.
    EXPECT_EQ(shift->openingFloatKobo, 500'000);
}

TEST_F(RegisterShiftModalTest, PayOutRecordsAndCloses) {
    const RegisterShift shift = openShift();
    QFuture<void> done =
        RegisterShiftModal::showCashMovement(screen_, shift, shifts_, QStringLiteral("OUT"));
    settle();
    EXPECT_EQ(control<QLabel>(top(), QStringLiteral("cashMovementTitle"))->text(),
              "Cash Out (Petty Cash)");
    EXPECT_EQ(field(QStringLiteral("cashMovementReason"))->placeholderText(),
              "e.g. Fuel for generator, Cleaning supplies");
    // An amount with no reason, so only the reason check can fail.
    typeInto(top(), QStringLiteral("cashMovementAmount"), QStringLiteral("1500"));
    click(top(), QStringLiteral("cashMovementSubmit"));
    settle();
    // The missing reason is said under the reason; the form's own line stays for refusals.
    auto* reasonError = control<FieldError>(top(), QStringLiteral("cashMovementReasonError"));
    EXPECT_EQ(reasonError->shownError(), "Please specify a reason.");
    EXPECT_FALSE(control<QLabel>(top(), QStringLiteral("cashMovementError"))->isVisible());
    screenshot(QStringLiteral("register_shift"), QStringLiteral("pay-out-no-reason"));
    // The small-window screenshot is taken at 1024×600 and the window is then put back to 1280×720
    // for the steps after it.
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("register_shift"), QStringLiteral("pay-out-no-reason-small"));
    resizeWindow(1280, 720);
    // Typing hides it; trying again with only spaces shows it again.
    typeInto(top(), QStringLiteral("cashMovementReason"), QStringLiteral("   "));
    EXPECT_EQ(reasonError->shownError(), QString());
    click(top(), QStringLiteral("cashMovementSubmit"));
    settle();
    EXPECT_EQ(reasonError->shownError(), "Please specify a reason.");
    typeInto(top(), QStringLiteral("cashMovementReason"), QStringLiteral("Fuel for generator"));
    EXPECT_EQ(reasonError->shownError(), QString());
    screenshot(QStringLiteral("register_shift"), QStringLiteral("pay-out"));
    click(top(), QStringLiteral("cashMovementSubmit"));
    await(done);
    // 1500 naira is 150,000 kobo, so 1,000,000 − 150,000 = 850,000 kobo is expected in the drawer.
    EXPECT_EQ(await(shifts_.computeExpectedCash(shift.id)), 1'000'000 - 150'000);
}

TEST_F(RegisterShiftModalTest, CloseShowsTheVarianceWhileTypingAndCloses) {
    const RegisterShift shift = openShift();
    QFuture<std::optional<RegisterShift>> closed =
        RegisterShiftModal::showCloseShift(screen_, shift, shifts_);
    settle();
    auto* variance = control(top(), QStringLiteral("closeShiftVariance"));
    // The form appears only after the shift figures have loaded, so the loop waits for it before
    // checking anything.
    pumpUntil([&] { return control(top(), QStringLiteral("closeShiftForm"))->isVisible(); });
    EXPECT_FALSE(variance->isVisible());
    // Expected cash equals the ₦10,000 float because the shift has no sales or cash movements.
    EXPECT_EQ(control<QLabel>(top(), QStringLiteral("closeShiftFigure6"))->text(), "₦10,000.00");
    EXPECT_TRUE(field(QStringLiteral("countedCashField"))->hasFocus());

    // Counting 9750 against 10000 expected gives a shortage of ₦250.
    typeInto(top(), QStringLiteral("countedCashField"), QStringLiteral("9750"));
    EXPECT_TRUE(variance->isVisible());
    EXPECT_EQ(control<QLabel>(top(), QStringLiteral("closeShiftVarianceLabel"))->text(),
              "Cash Shortage (-)");
    EXPECT_EQ(control<QLabel>(top(), QStringLiteral("closeShiftVarianceAmount"))->text(),
              "₦250.00");
    // A screen reader hears every figure, not only its caption.
    for (const QString& name :
         {QStringLiteral("closeShiftFigure0"), QStringLiteral("closeShiftFigure6"),
          QStringLiteral("closeShiftVarianceAmount")}) {
        auto* figure = control<QLabel>(top(), name);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(figure);
        ASSERT_TRUE(read) << name.toStdString();
        EXPECT_TRUE(read->text(QAccessible::Name).contains(figure->text()))
            << name.toStdString() << " reads \"" << read->text(QAccessible::Name).toStdString()
            << "\" for \"" << figure->text().toStdString() << "\"";
    }
    typeInto(top(), QStringLiteral("closeShiftNotes"), QStringLiteral("Short by a note"));
    screenshot(QStringLiteral("register_shift"), QStringLiteral("close"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("register_shift"), QStringLiteral("close-small"));
    resizeWindow(1280, 720);
    // Clearing the count hides the variance again. The count is then retyped so the submit has a
    // value.
    typeInto(top(), QStringLiteral("countedCashField"), QString());
    EXPECT_FALSE(variance->isVisible());
    typeInto(top(), QStringLiteral("countedCashField"), QStringLiteral("9750"));

    click(top(), QStringLiteral("closeShiftSubmit"));
    const std::optional<RegisterShift> result = await(closed);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, "CLOSED");
    EXPECT_EQ(result->closingNotes, "Short by a note");
    // After closing, the repository reports no active shift.
    EXPECT_FALSE(await(shifts_.getActiveShift()));
}

TEST_F(RegisterShiftModalTest, CloseDialogThatCannotLoadOffersCancel) {
    RegisterShift missing = openShift();
    // An id that does not exist makes the dialog's load fail.
    missing.id = QStringLiteral("no-such-shift");
    QFuture<std::optional<RegisterShift>> closed =
        RegisterShiftModal::showCloseShift(screen_, missing, shifts_);
    settle();
    auto* failure = control(top(), QStringLiteral("closeShiftLoadFailure"));
    pumpUntil([&] { return failure->isVisible(); });
    EXPECT_FALSE(control<QLabel>(top(), QStringLiteral("closeShiftLoadError"))->text().isEmpty());
    EXPECT_FALSE(control(top(), QStringLiteral("closeShiftForm"))->isVisible());
    // Cancelling the failed dialog finishes its future with no shift.
    click(top(), QStringLiteral("closeShiftFailureCancel"));
    EXPECT_EQ(await(closed), std::nullopt);
}

}  // namespace
