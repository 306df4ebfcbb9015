#pragma once

#include "support/temp_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QWidget>

namespace quillo::test {

// Points the per-user data folder (and so the till's support folder) at a throwaway folder for
// the life of the object.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const QString& path) : before_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    ~ScopedDataHome() {
        if (before_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", before_);
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    QByteArray before_;
};

// The support folder the till uses under a data home.
inline QString supportFolderUnder(const QString& dataHome) {
    return QDir(dataHome).filePath(QStringLiteral("Quillo Retail/quillo_desktop"));
}

// Grabs the widget into build/<preset>/screenshots/<name>. Written aside and renamed, since the
// same test runs in two time zones at once.
inline QString saveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(QUILLO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !widget.grab().save(&file, "PNG") || !file.commit())
        return {};
    return path;
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

}  // namespace quillo::test
