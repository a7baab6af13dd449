#include "GlxConfigChoice.h"

#include "SurfaceFormatBits.h"

#include <QGuiApplication>

// After Qt's headers: Xlib's macros clash with Qt's names.
#include "GlxConfig.h"

namespace {

// Qt runs its X11 windows on GLX unless told to take EGL or nothing.
Display* GlxDisplay() {
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    if (!integration.isEmpty() && integration != "xcb_glx")
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

QSurfaceFormat ClosestGlxFormat(const QSurfaceFormat& request) {
    Display* display = GlxDisplay();
    if (!display)
        return request;
    // Met exactly, the request is the closest: every configuration is read only where it is not.
    const int screen = DefaultScreen(display);
    if (OffersExactly(display, screen, BitsOfFormat(request)))
        return request;
    return ClosestFormat(request, OfferedForRgbaWindows(display, screen));
}
