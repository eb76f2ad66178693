/*
 * Changes a mapped window's above-others state on X11 by sending the _NET_WM_STATE client message
 * to the root window, where the window manager acts on it. Without a connection, a visible window,
 * a screen or either atom, it returns with no effect.
 */
#include "platform/keepabove.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace lexarion {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

void SetKeptAbove(QWidget* window, bool above) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window || !window->isVisible())
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t aboveAtom = Atom(connection, "_NET_WM_STATE_ABOVE");
    if (!screen || state == XCB_ATOM_NONE || aboveAtom == XCB_ATOM_NONE)
        return;
    // The message the window manager takes for a change of a mapped window's state.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = state;
    message.data.data32[0] = above ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    message.data.data32[1] = aboveAtom;
    message.data.data32[3] = 1; // from an application
    // It is sent to the root with the substructure masks so that the window manager, which selects
    // redirect there, receives it.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Until the flush the request is only queued, and nothing here waits for a reply that would
    // send it.
    xcb_flush(connection);
}

} // namespace lexarion
