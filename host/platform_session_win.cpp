// Windows side of the host: console, COM, the icon/manifest/version resources (in the resource
// script) and the title bar that follows the system's light or dark mode.
#include <QtGlobal>

#ifdef Q_OS_WIN

#include "color_scheme_reader.h"
#include "frame_theme_follower.h"
#include "platform_session.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <windows.h>

#include <dwmapi.h>
#include <io.h>
#include <objbase.h>

#include <cstdio>
#include <iostream>

namespace quillo::host {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDKs do not name.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
const wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

bool comInitialised = false;

// Binds the C and C++ standard streams to the process's console.
void reopenStandardStreams() {
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

// A windowed program has no console. Started from a terminal it borrows that terminal's, so the
// application's standard-output lines appear there; under a debugger it gets one of its own.
void attachConsole() {
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        reopenStandardStreams();
        return;
    }
    if (::IsDebuggerPresent() && ::AllocConsole()) reopenStandardStreams();
}

// The current user's light-theme choice; 0 means apps use dark mode.
class RegistryColorSchemeReader : public ColorSchemeReader, public QAbstractNativeEventFilter {
public:
    RegistryColorSchemeReader() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~RegistryColorSchemeReader() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void requestScheme() override {
        DWORD light = 0;
        DWORD size = sizeof(light);
        if (::RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, RRF_RT_REG_DWORD,
                           nullptr, &light, &size) != ERROR_SUCCESS)
            return;
        emit schemeRead(light == 0 ? ColorScheme::Dark : ColorScheme::Light);
    }

    // Windows announces a switch between light and dark mode with a colourisation change.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG" &&
            static_cast<MSG*>(message)->message == WM_DWMCOLORIZATIONCOLORCHANGED)
            requestScheme();
        return false;
    }
};

void setImmersiveDarkMode(QWidget& window, ColorScheme scheme) {
    const BOOL dark = scheme == ColorScheme::Dark ? TRUE : FALSE;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(window.winId()), kImmersiveDarkModeAttribute,
                            &dark, sizeof(dark));
}

}  // namespace

PlatformSession::PlatformSession() {
    attachConsole();
    comInitialised = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

PlatformSession::~PlatformSession() {
    if (comInitialised) ::CoUninitialize();
}

void PlatformSession::followFrameTheme(QWidget& window) {
    new FrameThemeFollower(window, std::make_unique<RegistryColorSchemeReader>(),
                           &setImmersiveDarkMode);
}

}  // namespace quillo::host

#endif  // Q_OS_WIN
