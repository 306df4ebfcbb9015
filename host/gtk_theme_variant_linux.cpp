/*
 * Marks an X11 window's frame as dark or light by writing the _GTK_THEME_VARIANT property as a
 * UTF8_STRING through xcb. It returns without effect when the application does not run on X11 or
 * when either atom cannot be interned.
 */
#include "gtk_theme_variant.h"

#include <QtGui/qguiapplication_platform.h>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace quillo::host {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed intern returns no reply, and XCB_ATOM_NONE stands for that failure. A reply that
    // does arrive is allocated by xcb and must be freed by the caller.
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

void setGtkThemeVariant(QWidget& window, ColorScheme scheme) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t property = internAtom(connection, "_GTK_THEME_VARIANT");
    const xcb_atom_t type = internAtom(connection, "UTF8_STRING");
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return;
    const QByteArray value =
        scheme == ColorScheme::Dark ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
    // Format 8 makes the length a byte count, so "dark" writes four bytes with no terminating
    // zero.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), property, type, 8,
                        static_cast<uint32_t>(value.size()), value.constData());
    // xcb buffers requests, so without the flush the property change could wait until something
    // else flushes the connection.
    xcb_flush(connection);
}

}  // namespace quillo::host
