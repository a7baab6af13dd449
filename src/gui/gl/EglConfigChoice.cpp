#include "EglConfigChoice.h"

#include "ConfigChoice.h"
#include "OpenGLException.h"
#include "SurfaceFormatBits.h"

#include <EGL/eglext.h>
#include <QGuiApplication>
#include <vector>

#include <GL/glx.h>

namespace {

EGLint EglName(ConfigAttribute attribute) {
    switch (attribute) {
    case ConfigAttribute::Red:
        return EGL_RED_SIZE;
    case ConfigAttribute::Green:
        return EGL_GREEN_SIZE;
    case ConfigAttribute::Blue:
        return EGL_BLUE_SIZE;
    case ConfigAttribute::Alpha:
        return EGL_ALPHA_SIZE;
    case ConfigAttribute::Depth:
        return EGL_DEPTH_SIZE;
    case ConfigAttribute::Stencil:
        return EGL_STENCIL_SIZE;
    default:
        return EGL_NONE;
    }
}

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
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0)
        return {};
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(display, wanted, configs.data(), count, &count))
        return {};
    configs.resize(static_cast<size_t>(count));
    std::vector<FramebufferBits> offered;
    for (EGLConfig config : configs)
        // The window asks for no multisampling, and its X window needs a visual.
        if (EglConfigAttribute(display, config, EGL_SAMPLE_BUFFERS) == 0 &&
            EglConfigAttribute(display, config, EGL_NATIVE_VISUAL_ID) != 0)
            offered.push_back(EglConfigBits(display, config, true));
    return offered;
}

} // namespace

EGLint EglConfigAttribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    if (!eglGetConfigAttrib(display, config, name, &value))
        throw EOpenGLException("OpenGL12", "%1 failed", "eglGetConfigAttrib");
    return value;
}

FramebufferBits EglConfigBits(EGLDisplay display, EGLConfig config, bool forWindows) {
    FramebufferBits bits = ReadConfigBits([&](ConfigAttribute attribute) {
        const EGLint name = EglName(attribute);
        return name == EGL_NONE ? 0 : EglConfigAttribute(display, config, name);
    });
    bits.doubleBuffered = forWindows;
    return bits;
}

QSurfaceFormat ClosestEglFormat(const QSurfaceFormat& request) {
    Display* x11 = EglX11Display();
    if (!x11)
        return request;
    const EGLDisplay display = EglDisplayOf(x11);
    if (display == EGL_NO_DISPLAY)
        return request;
    return ClosestFormat(request, OfferedForWindows(display));
}
