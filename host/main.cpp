/*
 * Starts the host process. It sets an owner-only file mask and builds the platform session before
 * the QApplication so that the session outlives it. It gives the window a frame-theme follower and
 * loads the application library into the window. If loading fails it exits with 1; otherwise it
 * runs the event loop.
 */
#include "app_library.h"
#include "host_window.h"
#include "platform_session.h"

#include <QApplication>

#include <cstdio>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

int main(int argc, char** argv) {
#ifndef Q_OS_WIN
    // Every file the till writes is private to its user.
    ::umask(077);
#endif
    quillo::host::PlatformSession platform;
    QApplication app(argc, argv);

    quillo::host::HostWindow window;
    platform.followFrameTheme(window);

    quillo::host::AppLibrary application(quillo::host::AppLibrary::besideProgram());
    if (!application.start(&window)) {
        std::fputs("Failed to create view controller.\n", stderr);
        if (!application.loadError().isEmpty())
            std::fprintf(stderr, "%s\n", application.loadError().toLocal8Bit().constData());
        return 1;
    }
    window.showAfterFirstFrame();
    return app.exec();
}
