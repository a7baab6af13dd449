#include "SizeWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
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
    auto* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const uint32_t fitting[] = {uint32_t(std::min<int>(configured->width, screens.width())),
                                uint32_t(std::min<int>(configured->height, screens.height()))};
    xcb_configure_window(connection, configured->window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, fitting);
    xcb_flush(connection);
    onTooLarge_(configured->width, configured->height);
    return true;
}
