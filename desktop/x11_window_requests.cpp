/*
 * Sends requests about a window to the X11 window manager as client messages over Qt's own
 * connection. The public functions choose message type and data; SendToRoot resolves the root
 * window and the atom, fills the event and sends it. Without an X11 connection the requests return
 * false and send nothing.
 */
#include "desktop/x11_window_requests.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

// Null without an application object or on another platform than xcb. Qt owns the connection, so
// callers must not close it.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE means that the
// request failed. The reply is allocated by xcb and must be freed here.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Asks the server for the root of the window's own screen instead of assuming the first one.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_query_tree_reply_t* reply =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (reply == nullptr) return XCB_WINDOW_NONE;
    xcb_window_t root = reply->root;
    std::free(reply);
    return root;
}

bool SendToRoot(QWindow& window, const char* type, uint32_t d0, uint32_t d1, uint32_t d2,
                uint32_t d3) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return false;
    // winId() creates the native window if there is none yet.
    auto id = static_cast<xcb_window_t>(window.winId());
    xcb_window_t root = RootOf(connection, id);
    xcb_atom_t typeAtom = Atom(connection, type);
    if (root == XCB_WINDOW_NONE || typeAtom == XCB_ATOM_NONE) return false;

    xcb_client_message_event_t event;
    // Clears the fifth data word too, which is not set below.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = typeAtom;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    // The event goes to clients that selected these masks on the root, which is how it reaches the
    // window manager.
    xcb_void_cookie_t cookie = xcb_send_event_checked(
        connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    // Waits for the server's answer. Success means that the server took the event, not that the
    // window manager acted on it.
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
constexpr uint32_t kSourcePager = 2;
constexpr uint32_t kNormalLayer = 4;

}  // namespace

bool OnX11() {
    return Connection() != nullptr;
}

bool RequestStaysAbove(QWindow& window, bool above) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return false;
    xcb_atom_t aboveAtom = Atom(connection, "_NET_WM_STATE_ABOVE");
    if (aboveAtom == XCB_ATOM_NONE) return false;
    // The 0 after the atom means that no second state changes with it.
    if (!SendToRoot(window, "_NET_WM_STATE", above ? kStateAdd : kStateRemove, aboveAtom, 0,
                    kSourceApplication)) {
        return false;
    }
    // A window manager that also keeps the older layer hint (icewm) holds a window that was
    // mapped on top in the top layer, whatever the state request says: it is asked back to
    // the normal layer as well. Others ignore the request.
    if (!above) SendToRoot(window, "_WIN_LAYER", kNormalLayer, 0, 0, 0);
    return true;
}

bool RequestActivation(QWindow& window) {
    // Time 0 (CurrentTime): the request stands for the user's new start of the program.
    return SendToRoot(window, "_NET_ACTIVE_WINDOW", kSourcePager, 0, 0, 0);
}

}  // namespace desktop
