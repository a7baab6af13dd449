#include "SizeWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// The window of this program with that X id; null for another client's.
const QWindow* OurWindow(quint32 id) {
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [id](const QWindow* window) {
        return window->handle() && window->winId() == id;
    });
    return found == windows.end() ? nullptr : *found;
}

// The window's size as the X server holds it now; empty where it cannot tell
// (the window is gone).
QSize CurrentSize(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!reply)
        return {};
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

} // namespace

QSize ScreensInPixels(const QScreen& screen) {
    return screen.virtualSize() * screen.devicePixelRatio();
}

SizeWatch::SizeWatch(QObject* owner, std::function<void(int, int)> onTooLarge)
    : QObject(owner), onTooLarge_(std::move(onTooLarge)) {
    if (QGuiApplication::platformName() == "xcb")
        QCoreApplication::instance()->installNativeEventFilter(this);
}

SizeWatch::~SizeWatch() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool SizeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_CONFIGURE_NOTIFY)
        return false;
    const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    const QWindow* window = OurWindow(configured->window);
    if (!window)
        return false;
    const QScreen* screen = window->screen();
    const QSize screens = screen ? ScreensInPixels(*screen) : QSize();
    if (screens.isEmpty() ||
        (configured->width <= screens.width() && configured->height <= screens.height()))
        return false;
    // The report may be old: another client may have sized the window again
    // since (xdotool resizing it many times a second), and fitting it by the
    // old size would undo the newer one. What the server holds decides, read
    // and fitted under a grab of the server so that no other client's size
    // comes between.
    auto* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_grab_server(connection);
    const QSize now = CurrentSize(connection, configured->window);
    const bool beyond = now.width() > screens.width() || now.height() > screens.height();
    if (beyond) {
        const uint32_t fitting[] = {uint32_t(std::min(now.width(), screens.width())),
                                    uint32_t(std::min(now.height(), screens.height()))};
        xcb_configure_window(connection, configured->window,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, fitting);
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    // Where the window fits already, Qt follows the newer size, which the
    // server reports next.
    if (beyond)
        onTooLarge_(now.width(), now.height());
    return true;
}
