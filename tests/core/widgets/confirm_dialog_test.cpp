/*
 * Drives ConfirmDialog through a dialog host on a shown root screen. The fixture's ask() opens a
 * void-sale question and returns a future that becomes true on confirm and false on any refusal.
 * The tests check the texts, the destructive variant, keyboard and click answers, a missing host
 * and the heading's close button.
 */
#include "core/widgets/confirm_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quillo;
using namespace quillo::test;

namespace {

class ConfirmDialogTest : public ScreenFixture {
protected:
    ConfirmDialogTest() { showRoot(new QWidget); }

    QFuture<bool> ask(bool destructive = false) {
        return ConfirmDialog::show(&dialogs(), QStringLiteral("Void this sale?"),
                                   QStringLiteral("The cart will be cleared and the void is "
                                                  "recorded against your name."),
                                   QStringLiteral("Void Sale"), QStringLiteral("Keep Sale"),
                                   destructive);
    }
    // The topmost open route's content is the dialog panel under test.
    QWidget* panel() { return dialogs().topRoute()->content(); }
};

}  // namespace

TEST_F(ConfirmDialogTest, ShowsItsTextsAndAnswersWithTheButtonPressed) {
    QFuture<bool> answer = ask(true);
    EXPECT_EQ(control<QLabel>(panel(), QStringLiteral("confirmTitle"))->text(), "Void this sale?");
    auto* confirm = control<QPushButton>(panel(), QStringLiteral("confirmButton"));
    EXPECT_EQ(confirm->text(), "Void Sale");
    // Passing true to ask marks the confirm button with the "destructive" variant property.
    EXPECT_EQ(confirm->property("variant").toString(), "destructive");
    EXPECT_EQ(control<QPushButton>(panel(), QStringLiteral("cancelButton"))->text(), "Keep Sale");
    screenshot(QStringLiteral("confirm_dialog"), QStringLiteral("destructive"));
    ASSERT_TRUE(click(panel(), QStringLiteral("confirmButton")));
    EXPECT_TRUE(await(answer));

    QFuture<bool> cancelled = ask();
    ASSERT_TRUE(click(panel(), QStringLiteral("cancelButton")));
    EXPECT_FALSE(await(cancelled));
}

TEST_F(ConfirmDialogTest, EnterConfirmsEscapeAndAClickOutsideRefuse) {
    QFuture<bool> entered = ask();
    // Return goes to whatever widget has focus when the dialog opens, so a true answer shows the
    // initial focus is not on the cancel button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(await(entered));

    QFuture<bool> escaped = ask();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(await(escaped));

    QFuture<bool> outside = ask();
    // (5, 5) lies on the route's barrier, outside the centred panel.
    QTest::mouseClick(dialogs().topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(await(outside));

    // Tabbing to the cancel button makes Enter refuse.
    QFuture<bool> tabbed = ask();
    QWidget* cancel = control<QPushButton>(panel(), QStringLiteral("cancelButton"));
    cancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(await(tabbed));
    // With a null host the future still finishes, with false.
    EXPECT_FALSE(await(ConfirmDialog::show(nullptr, "No host", "", "OK")));
}

TEST_F(ConfirmDialogTest, OpensWithTheKitHeadingWhoseCloseButtonRefuses) {
    QFuture<bool> answer = ask(true);
    QPushButton* close = nullptr;
    for (auto* b : panel()->findChildren<QPushButton*>())
        if (b->accessibleName() == "Close Void this sale?") close = b;
    ASSERT_NE(close, nullptr);
    // The badge stands on the red tint of a destructive question.
    const QImage badge =
        control<QLabel>(panel(), QStringLiteral("confirmIcon"))->pixmap().toImage();
    ASSERT_FALSE(badge.isNull());
    // The pixel four rows down in the middle of the icon must match the critical tone's box
    // ground.
    EXPECT_EQ(badge.pixelColor(badge.width() / 2, 4).rgb(),
              AppTheme::lightTheme().boxInk(Tone::critical).ground.rgb());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(await(answer));
    // Closing also removes the route from the host.
    EXPECT_TRUE(dialogs().routes().isEmpty());
}
