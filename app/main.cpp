#include "core/domain/errors.h"
#include "core/widgets/desktop_platform_services.h"
#include "core/widgets/widget_report.h"
#include "features/customer_display/presentation/customer_display_app.h"
#include "root/till_application.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdio>

namespace {

// Start-up reports the failures it expects on its failure screen; anything else ends the
// program with a line saying why, rather than leaving an empty window.
QCoro::Task<> runTill(quillo::TillApplication* till) {
    try {
        QCoro::Task<> starting = till->start();
        co_await starting;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Start-up failed: %s\n",
                     quillo::displayTextOf(error).toLocal8Bit().constData());
        QCoreApplication::exit(1);
    }
}

int startTill(QWidget* window) {
    // Lives as long as the window; start-up goes on in the event loop and fills the window with
    // the root or with the failure screen.
    auto environment = quillo::TillApplication::defaultEnvironment();
    environment.platform = quillo::desktopPlatformServices(window);
    runTill(new quillo::TillApplication(window, std::move(environment)));
    return 0;
}

}  // namespace

// Entry point that the native host resolves in data/app.so. No exception may cross it.
extern "C" __attribute__((visibility("default"))) int quillo_app_start(QWidget* window) {
    try {
        quillo::WidgetReport::installIfAsked();
        // The customer display touches no file: no support folder, lock or database.
        if (const auto port = quillo::CustomerDisplayApp::portFromEnvironment()) {
            quillo::CustomerDisplayApp::connect(*port, window);
            return 0;
        }
        return startTill(window);
    } catch (const quillo::QuilloError& error) {
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
