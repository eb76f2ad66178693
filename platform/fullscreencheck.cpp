/*
 * Asks the X11 window manager, through the connection Qt already holds, whether the active window
 * belongs to another program and is in the full-screen state. Atom and Property each make one
 * blocking xcb round trip and free their replies. AnotherProgramIsFullScreen chains them: it reads
 * the root window's _NET_ACTIVE_WINDOW, compares that window with this program's own windows, then
 * reads the active window's _NET_WM_STATE list.
 */
#include "platform/fullscreencheck.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace lexarion {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // Passing 1 for only_if_exists leaves names no client has interned uncreated, so they come
    // back as XCB_ATOM_NONE, as does a failed request.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values of a window's property of `type`.
std::vector<uint32_t> Property(xcb_connection_t* connection, xcb_window_t window,
                               xcb_atom_t property, xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

bool AnotherProgramIsFullScreen() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return false;
    const std::vector<uint32_t> active = Property(
        connection, screens.data->root, Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active.empty() || active[0] == XCB_WINDOW_NONE)
        return false;
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // Only windows that already have a native handle are compared, because winId would create
        // one for a window that was never shown.
        if (window->handle() && window->winId() == active[0])
            return false;
    }
    const xcb_atom_t fullScreen = Atom(connection, "_NET_WM_STATE_FULLSCREEN");
    for (const uint32_t state :
         Property(connection, active[0], Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM)) {
        if (state == fullScreen)
            return true;
    }
    return false;
}

} // namespace lexarion
