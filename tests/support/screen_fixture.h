#pragma once

#include "core/domain/timer_factory.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <memory>

namespace quillo {
class DialogHost;
class Messenger;
class PageNavigator;
class PosHardwareScope;
}  // namespace quillo

namespace quillo::test {

// A window shaped like the till's root, for screen tests: the theme and the one locale, the
// hardware scope (without a service until a test gives one) around the messenger (on fake timers)
// around the dialog host around the page navigator, at 1280 × 720 and shown offscreen. A screen
// under test becomes the navigator's root or is pushed on it.
class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture();
    ~ScreenFixture() override;
    void TearDown() override;

    QWidget& window() { return *window_; }
    Messenger& messenger() { return *messenger_; }
    DialogHost& dialogs() { return *dialogs_; }
    PageNavigator& navigator() { return *navigator_; }
    FakeTimerFactory& timers() { return *timers_; }
    // What dialogs above every page print on; without a service they get the unavailable printer.
    PosHardwareScope& hardwareScope() { return *hardwareScope_; }

    // Makes the widget the root page and lays it out at the window's size.
    void showRoot(QWidget* screen);
    // Resizes the window (1024 × 600 is the small till screen) and lets layouts settle.
    void resizeWindow(int width, int height);
    // Lets pending layouts, deferred deletes and queued calls run.
    void settle();
    // The content of the topmost open dialog, or none.
    QWidget* dialog();
    // Waits for a dialog (of that objectName when one is given) and returns it laid out.
    QWidget* waitForDialog(const QString& name = {});
    // Waits until the messenger shows the text and lets the screen settle.
    void waitForMessage(const QString& text);
    // Saves the whole window as build/<preset>/screenshots/<screen>-<state>.png.
    QString screenshot(const QString& screen, const QString& state);

private:
    void closeWindow();

    std::shared_ptr<FakeTimerFactory> timers_ = std::make_shared<FakeTimerFactory>();
    std::unique_ptr<QWidget> window_;
    // The look checks hold the window to the size the test last asked for.
    QSize asked_{1280, 720};
    PosHardwareScope* hardwareScope_;
    Messenger* messenger_;
    DialogHost* dialogs_;
    PageNavigator* navigator_;
};

}  // namespace quillo::test
