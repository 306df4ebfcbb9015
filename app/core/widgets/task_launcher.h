#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

#include <functional>

namespace quillo {

// Starts the coroutine behind a user action on a screen. The control that started it is disabled
// and marked busy ("busy" = true) until the coroutine ends, so a second press cannot start it
// twice. A failure reaches the screen's messenger as its display text and the log with the
// action's name. The coroutine itself checks a QPointer to the screen after every co_await; once
// the screen is gone nothing here touches it.
//
//     TaskLauncher::run(this, saveButton_, &CustomerScreen::save, "save customer");
class TaskLauncher {
public:
    template <typename Screen>
    static void run(Screen* screen, QWidget* control, QCoro::Task<> (Screen::*action)(),
                    const char* name) {
        start(
            screen, control, [screen, action] { return (screen->*action)(); }, name);
    }

    // Whether an action started from the control is still running.
    static bool isBusy(const QWidget* control);

private:
    static void start(QWidget* screen, QWidget* control,
                      const std::function<QCoro::Task<>()>& action, const char* name);
};

}  // namespace quillo
