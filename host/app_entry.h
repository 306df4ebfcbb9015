#pragma once

class QWidget;

// The one C entry point of data/app.so. The host hands over its top-level window; the
// application fills it. Returns 0 when the application took the window.
extern "C" {
using QuilloAppEntry = int (*)(QWidget* window);
inline constexpr const char* kQuilloAppEntrySymbol = "quillo_app_start";
}
