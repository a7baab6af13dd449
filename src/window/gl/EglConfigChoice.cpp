#include "EglConfigChoice.h"

#include "EglConfigs.h"
#include "SurfaceFormatBits.h"

#include <EGL/eglext.h>
#include <QGuiApplication>
#include <vector>

#include <GL/glx.h>

namespace {

// Qt's X11 windows run on EGL where told so, or where the server has no GLX
// (Qt tries GLX first and takes EGL when that cannot start).
Display* EglX11Display() {
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return nullptr;
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    if (integration == "xcb_egl")
        return x11->display();
    int error = 0, event = 0;
    return integration.isEmpty() && !glXQueryExtension(x11->display(), &error, &event)
               ? x11->display()
               : nullptr;
}

// The display Qt's EGL uses for that X display: EGL hands out the same one
// for the same native display. It stays Qt's: initialised again (which
// changes nothing), never terminated here.
EGLDisplay EglDisplayOf(Display* x11) {
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x11, nullptr);
    return display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) ? display
                                                                                 : EGL_NO_DISPLAY;
}

std::vector<FramebufferBits> OfferedForWindows(EGLDisplay display) {
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_COLOR_BUFFER_TYPE,
                             EGL_RGB_BUFFER,
                             EGL_NATIVE_RENDERABLE,
                             EGL_TRUE,
                             EGL_NONE};
    std::vector<FramebufferBits> offered;
    for (EGLConfig config : EglConfigs(display, wanted).value_or(std::vector<EGLConfig>()))
        // The window asks for no multisampling, and its X window needs a visual.
        if (EglConfigAttribute(display, config, EGL_SAMPLE_BUFFERS) == 0 &&
            EglConfigAttribute(display, config, EGL_NATIVE_VISUAL_ID) != 0)
            offered.push_back(EglConfigBits(display, config, true));
    return offered;
}

} // namespace

QSurfaceFormat ClosestEglFormat(const QSurfaceFormat& request) {
    Display* x11 = EglX11Display();
    if (!x11)
        return request;
    const EGLDisplay display = EglDisplayOf(x11);
    if (display == EGL_NO_DISPLAY)
        return request;
    return ClosestFormat(request, OfferedForWindows(display));
}
