#include "core/widgets/user_activity_detector.h"

#include <QApplication>
#include <QInputEvent>
#include <QVBoxLayout>

namespace quillo {

namespace {

bool isKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

// Press, double-click (a second press), move with or without a button held (hover), wheel,
// and touch begin and move. Releases, touch ends and cancels are left out on purpose.
bool isCountedPointerEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            return true;
        default:
            return false;
    }
}

}  // namespace

UserActivityDetector::UserActivityDetector(UserActivity& activity, QWidget* parent)
    : QWidget(parent), activity_(&activity) {
    setObjectName(QStringLiteral("userActivityDetector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The application sees every event before its receiver does, whatever has the focus.
    qApp->installEventFilter(this);
}

UserActivityDetector::~UserActivityDetector() {
    qApp->removeEventFilter(this);
}

void UserActivityDetector::setChild(QWidget* child) {
    if (child_ == child) return;
    if (child_) delete child_.data();
    child_ = child;
    if (child) layout()->addWidget(child);
}

bool UserActivityDetector::isPropagationOf(QWidget* receiver, const QEvent* event) {
    const auto* input = static_cast<const QInputEvent*>(event);
    const bool again = event->type() == lastType_ && input->timestamp() == lastTimestamp_ &&
                       lastReceiver_ && receiver == lastReceiver_->parentWidget();
    lastType_ = event->type();
    lastTimestamp_ = input->timestamp();
    lastReceiver_ = receiver;
    return again;
}

bool UserActivityDetector::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!isKeyEvent(type) && !isCountedPointerEvent(type)) return false;
    // Window-level deliveries reach a widget right after; counting both would count twice.
    if (!watched->isWidgetType()) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (!isKeyEvent(type) && receiver != this && !isAncestorOf(receiver)) return false;
    if (isPropagationOf(receiver, event)) return false;
    activity_->notify();
    return false;
}

}  // namespace quillo
