/*
 * Runs a screen action's coroutine while the control that started it is held disabled. start()
 * refuses a control already marked busy. Otherwise it records the control's enabled state,
 * disables it, and hands the task to settle(). settle() awaits the task, logs and reports any
 * failure, and restores the control. QPointers let settle skip a screen or control destroyed in
 * the meantime.
 */
#include "core/widgets/task_launcher.h"

#include "core/widgets/messenger.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcTasks, "quillo.tasks")

constexpr const char* kBusy = "busy";
constexpr const char* kEnabledBefore = "enabledBeforeBusy";

void markBusy(QWidget* control) {
    // The prior enabled state is kept, so a control that was already disabled stays disabled when
    // markDone restores it.
    control->setProperty(kEnabledBefore, control->isEnabled());
    control->setProperty(kBusy, true);
    control->setEnabled(false);
}

void markDone(QWidget* control) {
    control->setProperty(kBusy, false);
    control->setEnabled(control->property(kEnabledBefore).toBool());
}

QCoro::Task<> settle(QPointer<QWidget> screen, QPointer<QWidget> control, QCoro::Task<> task,
                     QString name) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qCWarning(lcTasks).noquote() << name << "failed:" << error.what();
        // Only a std::exception reaches the messenger; any other failure is only logged.
        if (screen)
            if (Messenger* messenger = Messenger::of(screen)) messenger->showFailure(error);
    } catch (...) {
        qCWarning(lcTasks).noquote() << name << "failed with an unknown error";
    }
    // This runs after success and failure alike, so a failed action still re-enables its control.
    if (control) markDone(control);
}

}  // namespace

bool TaskLauncher::isBusy(const QWidget* control) {
    return control && control->property(kBusy).toBool();
}

void TaskLauncher::start(QWidget* screen, QWidget* control,
                         const std::function<QCoro::Task<>()>& action, const char* name) {
    if (isBusy(control)) return;
    if (control) markBusy(control);
    QCoro::Task<> task = action();
    settle(screen, control, std::move(task), QString::fromUtf8(name));
}

}  // namespace quillo
