#include "app_entry.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <sys/stat.h>

int main(int argc, char** argv) {
    // Every file the till writes is private to its user.
    ::umask(077);
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("quillo_desktop"));
    window.setGeometry(10, 10, 1280, 720);

    const QString libraryPath =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so"));
    QLibrary library(libraryPath);
    auto entry = reinterpret_cast<QuilloAppEntry>(library.resolve(kQuilloAppEntrySymbol));
    if (entry == nullptr || entry(&window) != 0) {
        std::fputs("Failed to create view controller.\n", stderr);
        return 1;
    }
    // Shown only once the application has built its first screen, so no blank frame flashes.
    QTimer::singleShot(0, &window, [&window] {
        if (!window.isVisible() && !window.property("quillo.keepHidden").toBool()) window.show();
    });
    const int code = app.exec();
    return code;
}
