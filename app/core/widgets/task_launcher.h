#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

namespace quillo {

// Starts the coroutine behind a user action on a screen. The control that started it is disabled
// and marked busy ("busy" = true) until the coroutine ends, so a second press cannot start it
// twice. A failure reaches the screen's messenger as its display text and the log with the
// action's name. The coroutine itself checks a QPointer to the screen after every co_await; once
// the screen is gone nothing here touches it.
//
// Arguments after the name are kept here as values and handed to the coroutine when it starts; it
// takes them by value, so they outlive the press that chose them (the row, the tender).
//
//     TaskLauncher::run(this, saveButton_, &CustomerScreen::save, "save customer");
//     TaskLauncher::run(this, list_, &PromotionsScreen::remove, "delete promotion", promotion);
class TaskLauncher {
public:
    template <typename Screen, typename... Params, typename... Args>
    static void run(Screen* screen, QWidget* control, QCoro::Task<> (Screen::*action)(Params...),
                    const char* name, Args&&... args) {
        static_assert((!std::is_reference_v<Params> && ...),
                      "a launched coroutine takes its arguments by value: a reference would dangle "
                      "once the press that chose it has returned");
        start(
            screen, control,
            [screen, action, ... held = std::forward<Args>(args)]() mutable {
                return (screen->*action)(std::move(held)...);
            },
            name);
    }

    // Whether an action started from the control is still running.
    static bool isBusy(const QWidget* control);

private:
    static void start(QWidget* screen, QWidget* control,
                      const std::function<QCoro::Task<>()>& action, const char* name);
};

}  // namespace quillo
