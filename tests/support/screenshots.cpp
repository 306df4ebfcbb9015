#include "support/screenshots.h"

#include <QDir>
#include <QSaveFile>
#include <QWidget>

namespace quillo::test {

QString saveScreenshot(QWidget& widget, const QString& screen, const QString& state) {
    const QString folder = QStringLiteral(QUILLO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(screen + QLatin1Char('-') + state + ".png");
    // Written aside and renamed: the same test runs in two time zones at once.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !widget.grab().save(&file, "PNG") || !file.commit())
        return {};
    return path;
}

}  // namespace quillo::test
