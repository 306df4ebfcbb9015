#include "host_window.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace quillo::host {

HostWindow::HostWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("quillo_desktop"));
    // Logical units; Qt scales them to the screen's DPI.
    setGeometry(10, 10, 1280, 720);
}

void HostWindow::showAfterFirstFrame() {
    // Queued behind what the application posted while it built its first screen (polish,
    // layout, its own queued set-up), so the frame painted here is the finished one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible()) return;
            grab();
            show();
        },
        Qt::QueuedConnection);
}

void HostWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) QCoreApplication::exit(0);
}

}  // namespace quillo::host
