#include "DestructionWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

DestructionWatch::DestructionWatch(QObject* owner, std::function<void()> onDestroyed)
    : QObject(owner), onDestroyed_(std::move(onDestroyed)) {
    if (QGuiApplication::platformName() == "xcb")
        QCoreApplication::instance()->installNativeEventFilter(this);
}

DestructionWatch::~DestructionWatch() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

// A window of this program that Qt still holds: Qt's own tear-down of a
// window clears its handle before the server's notice arrives.
bool DestructionWatch::IsOurs(quint32 id) {
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](const QWindow* window) {
        return window->handle() && window->winId() == id;
    });
}

bool DestructionWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~0x80;
    if (type == 0) { // an error: one about a window of ours that is gone is expected now
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        return destroyed_.count(error->resource_id) > 0;
    }
    if (type != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    if (!IsOurs(destroyed->window))
        return false;
    const bool first = destroyed_.empty();
    destroyed_.insert(destroyed->window);
    if (first)
        QMetaObject::invokeMethod(this, onDestroyed_, Qt::QueuedConnection);
    return false;
}
