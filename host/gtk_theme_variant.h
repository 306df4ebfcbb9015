#pragma once

#include "color_scheme_reader.h"

class QWidget;

namespace quillo::host {

// Sets the X11 property _GTK_THEME_VARIANT ("dark" or "light") of the window's native window,
// which window managers read to draw the frame. Elsewhere than on X11 it does nothing.
void setGtkThemeVariant(QWidget& window, ColorScheme scheme);

}  // namespace quillo::host
