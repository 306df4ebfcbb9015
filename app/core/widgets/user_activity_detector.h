#pragma once

#include "core/idle/user_activity.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace quillo {

// Wraps a screen and pings the user activity on every key event anywhere in the application and
// on every pointer press, move, hover and wheel turn inside the screen. Pointer releases and
// cancels do not count. It only watches: every event goes on to its receiver unhandled.
class UserActivityDetector : public QWidget {
    Q_OBJECT
public:
    explicit UserActivityDetector(UserActivity& activity, QWidget* parent = nullptr);
    ~UserActivityDetector() override;

    QWidget* child() const { return child_; }
    // Fills the detector with the widget, replacing (and deleting) the previous child.
    void setChild(QWidget* child);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Qt hands an unhandled key or mouse event on to the receiver's parent; that is the same
    // event again, not new activity.
    bool isPropagationOf(QWidget* receiver, const QEvent* event);

    UserActivity* activity_;
    QPointer<QWidget> child_;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTimestamp_ = 0;
    QPointer<QWidget> lastReceiver_;
};

}  // namespace quillo
