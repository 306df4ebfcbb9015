/*
 * Gathers the services the till uses on a desktop into one PlatformServices value: the clock,
 * timers, file dialogs over the given window, HTTP, URL opening, sound, data protection and
 * folders.
 */
#include "core/widgets/desktop_platform_services.h"

#include "core/platform/network_http_getter.h"
#include "core/platform/support_folder.h"
#include "core/widgets/qt_file_dialogs.h"
#include "core/widgets/system_sound.h"

#include <QStandardPaths>

namespace quillo {

PlatformServices desktopPlatformServices(QWidget* window) {
    // QStandardPaths::writableLocation gives an empty string when a location cannot be found, so
    // either folder may come back empty.
    return PlatformServices{
        .clock = std::make_shared<SystemClock>(),
        .timers = std::make_shared<QtTimerFactory>(),
        .fileDialogs = std::make_shared<QtFileDialogs>(window),
        .http = std::make_shared<NetworkHttpGetter>(),
        .urlOpener = desktopUrlOpener(),
        .sound = std::make_shared<SystemSound>(),
        .dataProtection = makePlatformDataProtection(),
        .supportFolder = supportFolder(SupportFolderMode::PathOnly),
        .pictureFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        .documentFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
    };
}

}  // namespace quillo
