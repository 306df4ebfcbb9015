/*
 * Builds the test window as a chain of nested hosts and gives tests ways to drive it. settle()
 * lets queued work run, the wait helpers pump until a dialog or message shows up, and screenshot()
 * saves the window checked against the size the test last asked for. The window goes in TearDown,
 * before the fixture's members, and deferred deletes are flushed then, so screens let go of what
 * they hold first.
 */
#include "support/screen_fixture.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "support/await.h"
#include "support/screenshots.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

namespace quillo::test {

ScreenFixture::ScreenFixture() : window_(std::make_unique<QWidget>()) {
    window_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::lightTheme().applyTo(window_.get());
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout puts the scope under the window, so destroying the window takes the whole chain
    // built below with it.
    hardwareScope_ = new PosHardwareScope(nullptr);
    layout->addWidget(hardwareScope_);
    // The messenger runs on timers_, the same fake factory that tests reach through timers().
    messenger_ = new Messenger(timers_);
    hardwareScope_->setChild(messenger_);
    dialogs_ = new DialogHost;
    messenger_->setChild(dialogs_);
    navigator_ = new PageNavigator;
    dialogs_->setChild(navigator_);
    window_->resize(asked_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

ScreenFixture::~ScreenFixture() {
    closeWindow();
}

// Before the fixture's members go: the screens still hold the stores and repositories that the
// members are, and must let go of them first.
void ScreenFixture::TearDown() {
    closeWindow();
}

void ScreenFixture::closeWindow() {
    // The destructor and TearDown both call this; the second call finds window_ null and returns.
    if (!window_) return;
    window_.reset();
    // Pages and dialogs closed during the test are deleted later: let that happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreenFixture::showRoot(QWidget* screen) {
    navigator_->setRoot(screen);
    settle();
}

void ScreenFixture::resizeWindow(int width, int height) {
    asked_ = QSize(width, height);
    window_->resize(asked_);
    settle();
}

void ScreenFixture::settle() {
    // Three rounds, so that work queued while one round runs, such as a layout asked for by a
    // deletion, gets its turn in the next.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QString ScreenFixture::screenshot(const QString& screen, const QString& state) {
    settle();
    const QString path = saveScreenshot(*window_, screen, state, asked_);
    EXPECT_FALSE(path.isEmpty()) << "screenshot " << screen.toStdString();
    return path;
}

QWidget* ScreenFixture::dialog() {
    DialogRoute* route = dialogs().topRoute();
    return route ? route->content() : nullptr;
}

QWidget* ScreenFixture::waitForDialog(const QString& name) {
    // With an empty name any dialog ends the wait; settle() afterwards lets the dialog be laid out
    // before it is returned.
    pumpUntil([&] { return dialog() && (name.isEmpty() || dialog()->objectName() == name); });
    settle();
    return dialog();
}

void ScreenFixture::waitForMessage(const QString& text) {
    pumpUntil([&] { return messenger().currentText() == text; });
    settle();
}

}  // namespace quillo::test
