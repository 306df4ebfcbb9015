#pragma once

#include "core/platform/platform_services.h"

class QWidget;

namespace quillo {

// The real platform services of the till on this desktop; file dialogs open over `window`.
PlatformServices desktopPlatformServices(QWidget* window);

}  // namespace quillo
