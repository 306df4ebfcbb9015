#include "core/platform/url_opener.h"

#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>
#include <QProcess>

namespace quillo {

QCoro::Task<UrlOpener::Outcome> DesktopUrlOpener::open(QString target) {
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({target});
    process.setStandardInputFile(QProcess::nullDevice());
    // No time limit: some desktops keep the opener running until the viewer has the file.
    // The wrapper stays alive for as long as its task runs.
    auto watched = qCoro(process);
    auto starting = watched.start();
    const bool started = co_await starting;
    if (!started) co_return Outcome{-1, process.errorString()};
    if (process.state() != QProcess::NotRunning) {
        auto finishing = qCoro(&process, &QProcess::finished);
        co_await finishing;
    }
    if (process.exitStatus() != QProcess::NormalExit) co_return Outcome{-1, process.errorString()};
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    co_return Outcome{process.exitCode(), process.exitCode() == 0 ? QString() : errors};
}

std::shared_ptr<UrlOpener> desktopUrlOpener() {
    static const auto kOpener = std::make_shared<DesktopUrlOpener>();
    return kOpener;
}

}  // namespace quillo
