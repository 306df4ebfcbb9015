/*
 * Checks that ToggleSwitch, a QCheckBox, flips from a click anywhere on its row and from Space. It
 * also checks that it appears to accessibility as a check box named by its caption. Its size hint
 * must measure the caption as shown, with "&&" counted as one ampersand.
 */
#include "core/widgets/toggle_switch.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillo;

TEST(ToggleSwitchTest, TheWholeRowTheKeyboardAndScreenReadersTurnItOnAndOff) {
    QWidget window;
    auto* toggle = new ToggleSwitch(QStringLiteral("Require PIN for voids"), &window);
    // The extra 200 pixels make the row much wider than its content, so the click at x=4 lands
    // well away from the track.
    toggle->resize(toggle->sizeHint().width() + 200, toggle->sizeHint().height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GE(toggle->height(), ToggleSwitch::kTrackSize.height());
    QSignalSpy clicked(toggle, &QCheckBox::clicked);

    // Far from the track, on the caption.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(4, toggle->height() / 2));
    EXPECT_TRUE(toggle->isChecked());
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isChecked());
    // One mouse click and one Space press give two clicked signals, each flipping the state.
    EXPECT_EQ(clicked.count(), 2);

    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::CheckBox);
    EXPECT_EQ(seen->text(QAccessible::Name), QStringLiteral("Require PIN for voids"));
}

// "&&" is how a caption writes a literal ampersand ("Customers & credit"): it is shown and
// measured as one "&", not dropped.
TEST(ToggleSwitchTest, ALiteralAmpersandIsMeasuredAsShown) {
    const ToggleSwitch reference(QStringLiteral("Customers"));
    const QFontMetrics metrics = reference.fontMetrics();
    // besideText is whatever the hint adds beside the caption, so the escaped switch's hint can be
    // predicted from the width of its shown text alone.
    const int besideText =
        reference.sizeHint().width() - metrics.horizontalAdvance(QStringLiteral("Customers"));
    const ToggleSwitch escaped(QStringLiteral("Customers && credit"));
    EXPECT_EQ(escaped.sizeHint().width(),
              metrics.horizontalAdvance(QStringLiteral("Customers & credit")) + besideText);
}
