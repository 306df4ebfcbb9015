/*
 * On Linux the session needs no process set-up. The frame follows the settings portal's colour
 * scheme, applied as the GTK theme variant.
 */
#include "frame_theme_follower.h"
#include "gtk_theme_variant.h"
#include "platform_session.h"
#include "portal_color_scheme_reader.h"

#include <QWidget>

namespace quillo::host {

PlatformSession::PlatformSession() = default;

PlatformSession::~PlatformSession() = default;

void PlatformSession::followFrameTheme(QWidget& window) {
    new FrameThemeFollower(window, std::make_unique<PortalColorSchemeReader>(),
                           &setGtkThemeVariant);
}

}  // namespace quillo::host
