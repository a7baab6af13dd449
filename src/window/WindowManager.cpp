/*
 * Speaks to the X server over the xcb connection that Qt already holds, to find out whether a
 * maximise request would be answered and to publish a frame counter on a window. Each entry point
 * first asks Qt for its X11 interface and, without one, returns a neutral result or does nothing.
 * The atom that FrameCountProperty returns is handed back to PublishFrameCount, where
 * XCB_ATOM_NONE switches publishing off.
 */
#include "WindowManager.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

bool RootHasProperty(xcb_connection_t* connection, xcb_window_t root, const char* name) {
    // The 1 means "only if it exists": a name nobody has interned gives XCB_ATOM_NONE, so no
    // window can carry that property and the second round trip is spared.
    const auto atomCookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    // Length 1 asks for a single 32-bit unit, enough to show a value is there; a property of
    // another type comes back with no value and counts as absent.
    const auto cookie = xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

} // namespace

bool WindowManagerCanMaximize() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // An EWMH window manager announces itself on the root window.
    return screen && RootHasProperty(connection, screen->root, "_NET_SUPPORTING_WM_CHECK");
}

std::uint32_t FrameCountProperty() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return XCB_ATOM_NONE;
    static const char kName[] = "_TALMIRO_FRAMES";
    xcb_connection_t* connection = x11->connection();
    // Here 0 creates the atom if it is missing; sizeof counts the terminating NUL, so 16 - 1 = 15
    // bytes are sent.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                              nullptr),
        &free);
    return atom ? atom->atom : std::uint32_t{XCB_ATOM_NONE};
}

void PublishFrameCount(QWindow* window, std::uint32_t property, unsigned count) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // handle() is tested before winId() is called, because winId() would create the native window.
    if (property == XCB_ATOM_NONE || !x11 || !x11->connection() || !window || !window->handle())
        return;
    const uint32_t value = count;
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), property, XCB_ATOM_CARDINAL, 32,
                        1, &value);
    // xcb only queues requests; without the flush the count could sit in the buffer unseen by
    // other clients.
    xcb_flush(x11->connection());
}
