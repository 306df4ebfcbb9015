#include "core/platform/url_opener.h"

#include "core/platform/released_process.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace quillo {

namespace {

using namespace std::chrono_literals;

// On a full desktop xdg-open hands the target over and exits at once. Without one (a kiosk under
// a bare window manager) it runs the viewer in the foreground until the viewer is closed: an
// opener that has run this long without failing has a viewer up.
constexpr auto kViewerUp = 2s;
constexpr auto kLookAgain = 20ms;

}  // namespace

QCoro::Task<UrlOpener::Outcome> DesktopUrlOpener::open(QString target) {
    // The opener and its viewer are never stopped from here: the viewer is the user's to close.
    ReleasedProcess opener(QStringLiteral("xdg-open"), {target});
    if (!opener.isStarted()) co_return Outcome{-1, opener.startError()};
    const auto giveUp = std::chrono::steady_clock::now() + kViewerUp;
    std::optional<int> exitCode = opener.poll();
    while (!exitCode && std::chrono::steady_clock::now() < giveUp) {
        QCoro::Task<> pause = QCoro::sleepFor(kLookAgain);
        co_await std::move(pause);
        exitCode = opener.poll();
    }
    if (!exitCode || *exitCode == 0) co_return Outcome{};
    QString errors = opener.errorOutput();
    if (errors.isEmpty() && *exitCode < 0)
        errors = QStringLiteral("xdg-open was ended by a signal");
    co_return Outcome{*exitCode, errors};
}

std::shared_ptr<UrlOpener> desktopUrlOpener() {
    static const auto kOpener = std::make_shared<DesktopUrlOpener>();
    return kOpener;
}

}  // namespace quillo
