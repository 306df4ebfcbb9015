#pragma once

#include <QLibrary>
#include <QString>

class QWidget;

namespace quillo::host {

// The application library and its one C entry point. Once loaded it stays loaded for the life
// of the process: the widgets it puts into the window run its code until the very end.
class AppLibrary {
public:
    explicit AppLibrary(const QString& path);

    // data/app.so in the program's own folder.
    static QString besideProgram();

    // Hands the window to the application. False when the library cannot be loaded, lacks the
    // entry point, or the entry point refuses.
    bool start(QWidget* window);

private:
    QLibrary library_;
};

}  // namespace quillo::host
