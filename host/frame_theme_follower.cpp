/*
 * Applies the desktop's light or dark preference to a window's frame. The constructor makes the
 * reader its QObject child, routes schemeRead to onSchemeRead and watches the window for
 * WinIdChange. Both paths end in applyToNativeWindow, which needs a stored scheme and a created
 * native window.
 */
#include "frame_theme_follower.h"

#include <QEvent>
#include <QWidget>

namespace quillo::host {

FrameThemeFollower::FrameThemeFollower(QWidget& window, std::unique_ptr<ColorSchemeReader> reader,
                                       Apply apply)
    : QObject(&window), window_(window), apply_(std::move(apply)) {
    ColorSchemeReader* source = reader.release();
    source->setParent(this);
    connect(source, &ColorSchemeReader::schemeRead, this, &FrameThemeFollower::onSchemeRead);
    window_.installEventFilter(this);
    // Asked last, so that a reader answering synchronously already finds its signal connected.
    source->requestScheme();
}

bool FrameThemeFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WinIdChange) applyToNativeWindow();
    return QObject::eventFilter(watched, event);
}

void FrameThemeFollower::onSchemeRead(ColorScheme scheme) {
    scheme_ = scheme;
    applyToNativeWindow();
}

void FrameThemeFollower::applyToNativeWindow() {
    // Before the native window exists there is no frame to mark; creating it reapplies.
    if (!scheme_ || !window_.testAttribute(Qt::WA_WState_Created) || window_.internalWinId() == 0)
        return;
    apply_(window_, *scheme_);
}

}  // namespace quillo::host
