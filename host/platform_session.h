#pragma once

class QWidget;

namespace quillo::host {

// What the host does differently on each desktop: process set-up made before the QApplication
// and undone after it, and the light or dark window frame.
class PlatformSession {
public:
    PlatformSession();
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;

    // Makes the window's frame follow the desktop's light or dark preference.
    void followFrameTheme(QWidget& window);
};

}  // namespace quillo::host
