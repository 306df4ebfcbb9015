#pragma once

#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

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

inline void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

}  // namespace quillo::test
