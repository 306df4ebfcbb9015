/*
 * Loads the application library from the program's folder and hands it the window through its one
 * C entry point. When the symbol cannot be resolved, it keeps the loader's error for the caller.
 */
#include "app_library.h"

#include "app_entry.h"

#include <QCoreApplication>
#include <QDir>

namespace quillo::host {

AppLibrary::AppLibrary(const QString& path) : library_(path) {}

QString AppLibrary::besideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so"));
}

bool AppLibrary::start(QWidget* window) {
    auto entry = reinterpret_cast<QuilloAppEntry>(library_.resolve(kQuilloAppEntrySymbol));
    if (entry == nullptr) {
        loadError_ = library_.errorString();
        return false;
    }
    return entry(window) == 0;
}

}  // namespace quillo::host
