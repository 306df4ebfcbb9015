#include "support/screenshots.h"

#include "support/look_checks.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSaveFile>
#include <QWidget>

namespace quillo::test {

QString saveScreenshot(QWidget& widget, const QString& screen, const QString& state,
                       std::optional<QSize> asked) {
    const QString folder = QStringLiteral(QUILLO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString shot = screen + QLatin1Char('-') + state;
    const QString path = QDir(folder).filePath(shot + ".png");
    // What staff would see: the event loop lays out what changed before it paints (a paint waits
    // at low priority), so layouts still pending are run first, never grabbed half done.
    flushLayouts();
    // Written aside and renamed: the same test runs in two time zones at once.
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && widget.grab().save(&file, "PNG") && file.commit();

    // Judged after the grab: the dialog check resizes the window and puts it back.
    const QStringList findings = lookFindings(widget, asked);
    const auto known = knownLookExceptions().constFind(shot);
    if (known == knownLookExceptions().constEnd()) {
        if (!findings.isEmpty())
            ADD_FAILURE() << "screenshot " << shot.toStdString() << ":\n  "
                          << findings.join(QStringLiteral("\n  ")).toStdString();
    } else if (findings.isEmpty()) {
        ADD_FAILURE() << "screenshot " << shot.toStdString()
                      << " passes the look checks now: take it off knownLookExceptions";
    }
    return saved ? path : QString();
}

}  // namespace quillo::test
