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
    // Why the library or its entry point could not be loaded (the loader's words); empty when
    // it loaded and only the entry point refused.
    const QString& loadError() const { return loadError_; }

private:
    QLibrary library_;
    QString loadError_;
};

}  // namespace quillo::host
