/*
 * Checks RowButton, a single real button placed over the current row of a QListView. The first
 * callback gives the button's rect within a row, or an empty QRect for a row without the action.
 * The second callback supplies the accessible description. pressedOn reports the index of the row
 * the button was pressed on.
 */
#include "core/widgets/row_button.h"

#include <QAccessible>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillo;

// Three painted rows; the middle one has no action.
TEST(RowButtonTest, OneRealButtonFollowsTheCurrentRowAndSkipsRowsWithoutTheAction) {
    QWidget window;
    window.resize(400, 300);
    auto* list = new QListView(&window);
    list->resize(400, 300);
    QStringListModel model(
        {QStringLiteral("Milk"), QStringLiteral("Gone"), QStringLiteral("Rice")});
    list->setModel(&model);
    auto* button = new RowButton(
        QStringLiteral("Write Off"), list,
        [](const QModelIndex& index, const QRect& row) {
            // An empty rect marks row 1 as having no action, so the button hides there.
            if (index.row() == 1) return QRect();
            // The action area is the rightmost 100 pixels of each row, at full row height.
            return QRect(row.right() - 100, row.top(), 100, row.height());
        },
        [](const QModelIndex& index) { return index.data().toString(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // qWait(0) lets pending events run so the button has placed itself before it is checked.
    QTest::qWait(0);
    QSignalSpy pressed(button, &RowButton::pressedOn);

    EXPECT_TRUE(button->isVisible()) << "without a current row it stands on the first";
    EXPECT_EQ(button->row().row(), 0);
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::Button);
    EXPECT_EQ(seen->text(QAccessible::Name), QStringLiteral("Write Off"));
    EXPECT_EQ(seen->text(QAccessible::Description), QStringLiteral("Milk"));

    list->setCurrentIndex(model.index(1, 0));
    EXPECT_FALSE(button->isVisible());
    list->setCurrentIndex(model.index(2, 0));
    ASSERT_TRUE(button->isVisible());
    EXPECT_TRUE(list->visualRect(model.index(2, 0)).contains(button->geometry()));

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<QModelIndex>().row(), 2);
    // An arrow key pressed on the button moves the list's current row, so keyboard navigation
    // still works from the button; landing on row 1 hides it.
    QTest::keyClick(button, Qt::Key_Up);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_FALSE(button->isVisible()) << "a row without the action takes the button away";
}
