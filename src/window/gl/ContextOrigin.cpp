/*
 * Gathers where a window's GL context came from: Qt's platform name, the framebuffer request, and
 * the config id read back from the native context. Qt on X11 may have made the context with EGL or
 * GLX, so both are tried in turn, and the id stays empty where neither answers.
 */
#include "ContextOrigin.h"

#include "FramebufferRequest.h"
#include "PageQueries.h"

#include <EGL/egl.h>
#include <QGuiApplication>
#include <QOpenGLContext>
// After Qt's headers: Xlib's macros clash with Qt's names.
#include <GL/glx.h>

namespace {

std::optional<int> EglConfigId(QOpenGLContext* context) {
    // Null where the context was not made with EGL; the test below then ends the lookup before egl
    // is used.
    const auto* egl = context->nativeInterface<QNativeInterface::QEGLContext>();
    EGLint id = 0;
    if (!egl || !eglGetConfigAttrib(egl->display(), egl->config(), EGL_CONFIG_ID, &id))
        return std::nullopt;
    return id;
}

std::optional<int> GlxConfigId(QOpenGLContext* context) {
    const auto* glx = context->nativeInterface<QNativeInterface::QGLXContext>();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    int id = 0;
    // glXQueryContext returns Success, which is 0, when it works, the reverse of
    // eglGetConfigAttrib's true, hence the comparison instead of a plain negation.
    if (!glx || !x11 ||
        glXQueryContext(x11->display(), glx->nativeContext(), GLX_FBCONFIG_ID, &id) != Success)
        return std::nullopt;
    return id;
}

} // namespace

std::optional<Platform> WindowSystem() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String(PlatformName(Platform::Xcb)))
        return Platform::Xcb;
    if (platform.startsWith(QLatin1String(PlatformName(Platform::Wayland))))
        return Platform::Wayland;
    return std::nullopt;
}

FactsOrigin WindowOrigin(QOpenGLContext* context) {
    FactsOrigin origin;
    // Only a platform with windows of a display gives a window its context.
    origin.platform = WindowSystem().value_or(Platform::Xcb);
    origin.surface = "window";
    origin.requested = RequestedFramebuffer(kWindowFramebuffer);
    // This asks GL itself, so it describes whichever context is current, not the one passed in.
    origin.doubleBuffered = QueryDoubleBuffered();
    origin.configId = EglConfigId(context);
    if (!origin.configId)
        origin.configId = GlxConfigId(context);
    return origin;
}
