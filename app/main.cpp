#include "core/domain/errors.h"
#include "core/platform/support_folder.h"
#include "features/customer_display/presentation/customer_display_app.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

int startTill(QWidget* window) {
    quillo::supportFolder(quillo::SupportFolderMode::CreateIfMissing);
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(QStringLiteral("Quillo"), window);
    label->setObjectName(QStringLiteral("placeholderHome"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return 0;
}

}  // namespace

// Entry point that the native host resolves in data/app.so. No exception may cross it.
extern "C" __attribute__((visibility("default"))) int quillo_app_start(QWidget* window) {
    try {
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
