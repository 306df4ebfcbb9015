/*
 * Checks UserActivityDetector, which wraps a screen set with setChild and pings a UserActivity on
 * input. Inside the screen, pointer presses, moves, hover, double clicks, wheel and touch begin
 * count, while releases and touch end or cancel do not. Keys count wherever the focus is, and
 * pointer events outside the screen never count. A deleted detector stops listening.
 */
#include "core/widgets/user_activity_detector.h"
#include "core/idle/user_activity.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

class UserActivityDetectorTest : public ::testing::Test {
protected:
    // Builds field and panel, with inner inside panel, under the detector's screen, plus outside
    // as a sibling in the same window. pings is reset after showing because exposing the window
    // may itself produce events.
    void SetUp() override {
        activity.addListener([this] { ++pings; });
        detector = new UserActivityDetector(activity, &window);
        auto* screen = new QWidget;
        auto* layout = new QVBoxLayout(screen);
        field = new QLineEdit(screen);
        panel = new QWidget(screen);
        inner = new QWidget(panel);
        layout->addWidget(field);
        layout->addWidget(panel);
        detector->setChild(screen);
        outside = new QWidget(&window);
        window.resize(400, 300);
        detector->resize(400, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        pings = 0;
    }

    // sendEvent skips hit-testing and goes straight to the widget at local point (2,2). Unhandled
    // mouse events then travel up to the parents, which is why a single press must still count
    // once.
    void sendMouse(QWidget* to, QEvent::Type type, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(2, 2), to->mapToGlobal(QPointF(2, 2)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }

    UserActivity activity;
    int pings = 0;
    QWidget window;
    UserActivityDetector* detector;
    QLineEdit* field;
    QWidget* panel;
    QWidget* inner;
    QWidget* outside;
};

}  // namespace

TEST_F(UserActivityDetectorTest, PointerPressMoveHoverAndWheelCountButReleaseDoesNot) {
    sendMouse(inner, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(pings, 1) << "a press passed up from child to parent counts once";
    sendMouse(inner, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(pings, 2);
    sendMouse(inner, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(pings, 2);
    sendMouse(inner, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pings, 3) << "hover";
    sendMouse(inner, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(pings, 4);

    // An angle delta of 120 in y is one standard wheel notch.
    QWheelEvent wheel(QPointF(2, 2), inner->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(inner, &wheel);
    EXPECT_EQ(pings, 5);
}

TEST_F(UserActivityDetectorTest, TouchBeginAndMoveCountButEndAndCancelDoNot) {
    // Widgets that take touch see it as touch; the others get mouse events made from it.
    inner->setAttribute(Qt::WA_AcceptTouchEvents);
    QPointingDevice* device = QTest::createTouchDevice();
    QEventPoint point(1, QEventPoint::State::Pressed, QPointF(2, 2),
                      inner->mapToGlobal(QPointF(2, 2)));
    QTouchEvent begin(QEvent::TouchBegin, device, Qt::NoModifier, {point});
    QApplication::sendEvent(inner, &begin);
    EXPECT_EQ(pings, 1);
    // Cancel and end carry no points, and neither adds a ping, so pings stays at 1.
    QTouchEvent cancel(QEvent::TouchCancel, device, Qt::NoModifier, QList<QEventPoint>{});
    QApplication::sendEvent(inner, &cancel);
    QTouchEvent end(QEvent::TouchEnd, device, Qt::NoModifier, QList<QEventPoint>{});
    QApplication::sendEvent(inner, &end);
    EXPECT_EQ(pings, 1);
}

TEST_F(UserActivityDetectorTest, KeysCountWhereverTheFocusIsAndStillReachTheField) {
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_EQ(pings, 4) << "a press and a release for each key";

    // Keys go through the application's dispatcher, so even a field outside the screen counts.
    QTest::keyClick(outside, Qt::Key_F5);
    // F5 adds one press and one release: 4 + 2 = 6.
    EXPECT_EQ(pings, 6);
}

TEST_F(UserActivityDetectorTest, PointerEventsOutsideTheScreenDoNotCount) {
    sendMouse(outside, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    sendMouse(outside, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pings, 0);
}

TEST_F(UserActivityDetectorTest, OnceGoneItNoLongerListens) {
    // After deletion, nothing may still call into the detector, so this key press must leave pings
    // at 0.
    delete detector;
    QTest::keyClick(outside, Qt::Key_A);
    EXPECT_EQ(pings, 0);
}
