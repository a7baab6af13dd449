/*
 * Deals with two window system cases: it tells whether an X11 window manager is there to maximize
 * a window, and on Wayland it shows an embedded child window again when it stayed unexposed. The
 * watch follows the top-level widget until its native window exists, then follows that window's
 * expose events.
 */
#include "WindowManager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <xcb/xcb.h>

namespace {

bool RootHasProperty(xcb_connection_t* connection, xcb_window_t root, const char* name) {
    // The 1 means only if it exists: a name nobody has interned gives XCB_ATOM_NONE rather than a
    // new atom.
    const auto atomCookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name);
    // xcb replies are allocated with malloc and belong to the caller, hence free as the deleter.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    // Reads without deleting, at most one 32-bit unit. A missing property or one of another type
    // comes back with no value, so the length is 0.
    const auto cookie = xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

} // namespace

bool WindowManagerCanMaximize() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Off X11 there is no root window to ask, so maximizing is assumed to work.
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // An EWMH window manager announces itself on the root window.
    return screen && RootHasProperty(connection, screen->root, "_NET_SUPPORTING_WM_CHECK");
}

ChildExposureWatch::ChildExposureWatch(QWidget* container, QWindow* child)
    : QObject(container), container_(container), child_(child) {
    // On other platforms no filter is installed and the object stays idle. The container must
    // already be inside its final top-level widget, as window() is evaluated here.
    if (QGuiApplication::platformName().startsWith("wayland"))
        container->window()->installEventFilter(this);
}

bool ChildExposureWatch::eventFilter(QObject* watched, QEvent* event) {
    // The top-level native window exists once the top-level widget is shown.
    if (event->type() == QEvent::Show && watched == container_->window() && !topLevel_) {
        // Taken once only, so hiding and showing the top level again does not repeat the
        // installation.
        topLevel_ = container_->window()->windowHandle();
        topLevel_->installEventFilter(this);
    }
    // Queued, so that the container is not hidden and shown in the middle of delivering this
    // expose event.
    if (event->type() == QEvent::Expose && watched == topLevel_ && NeedsShowingAnew())
        QMetaObject::invokeMethod(this, &ChildExposureWatch::ShowAnew, Qt::QueuedConnection);
    // Events are only observed; false lets them reach their target.
    return false;
}

// Needs topLevel_ to be set, which holds once an expose event from it has matched.
bool ChildExposureWatch::NeedsShowingAnew() const {
    return topLevel_->isExposed() && child_->isVisible() && !child_->isExposed();
}

void ChildExposureWatch::ShowAnew() {
    // A resize in the meantime may have exposed the child already.
    if (!NeedsShowingAnew())
        return;
    container_->hide();
    container_->show();
}
