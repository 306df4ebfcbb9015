#include "core/widgets/messenger.h"
#include "core/domain/errors.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillo;
using namespace std::chrono_literals;

namespace {

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override {
        messenger = new Messenger(timers, &window);
        messenger->setChild(new QWidget);
        window.resize(800, 600);
        messenger->resize(800, 600);
        window.show();
    }

    QWidget* bar() const { return messenger->findChild<QWidget*>(QStringLiteral("messageBar")); }

    std::shared_ptr<FakeTimerFactory> timers = std::make_shared<FakeTimerFactory>();
    QWidget window;
    Messenger* messenger;
};

}  // namespace

TEST_F(MessengerTest, ABarLastsFourSecondsUnlessToldOtherwise) {
    messenger->showMessage(QStringLiteral("Product saved."), MessageKind::Success);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(messenger->currentText(), QStringLiteral("Product saved."));
    EXPECT_EQ(messenger->currentKind(), MessageKind::Success);
    EXPECT_LE(bar()->geometry().bottom(), messenger->rect().bottom());
    timers->advance(3999ms);
    EXPECT_TRUE(messenger->isShowing());
    timers->advance(1ms);
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_FALSE(bar()->isVisible());

    messenger->showMessage(QStringLiteral("Receipt printer offline."), MessageKind::Warning, 8s);
    timers->advance(7s);
    EXPECT_TRUE(messenger->isShowing());
    timers->advance(1s);
    EXPECT_FALSE(messenger->isShowing());
}

TEST_F(MessengerTest, ANewMessageReplacesTheOneShowingAndGetsItsOwnTime) {
    messenger->showMessage(QStringLiteral("first"));
    timers->advance(3s);
    messenger->showMessage(QStringLiteral("second"), MessageKind::Default);
    EXPECT_EQ(messenger->currentText(), QStringLiteral("second"));
    timers->advance(3s);
    EXPECT_TRUE(messenger->isShowing());
    timers->advance(1s);
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_EQ(timers->pendingCount(), 0);
}

TEST_F(MessengerTest, FailuresShowTheirOwnTextInRed) {
    messenger->showFailure(StateError(QStringLiteral("No open shift.")));
    EXPECT_EQ(messenger->currentText(), QStringLiteral("Bad state: No open shift."));
    EXPECT_EQ(messenger->currentKind(), MessageKind::Error);
    EXPECT_TRUE(bar()->styleSheet().contains(QStringLiteral("#dc2626")));
    messenger->hideCurrent();
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_EQ(Messenger::of(messenger->child()), messenger);
}
