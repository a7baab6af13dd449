/*
 * Checks that our choice of a GLX configuration is the one Qt makes for the same request. Each
 * request goes two ways: through a real Qt window and context, and through our two-step search on
 * the same X display. The ids of the resulting configurations must be equal, so the test needs Qt
 * on X11 through GLX and is skipped elsewhere.
 */
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <gtest/gtest.h>

// After Qt's headers: Xlib's macros clash with Qt's names.
#include "GlxConfig.h"

namespace {

// Null when Qt does not run on X11; the test is then skipped.
Display* QtDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The configuration of the context Qt makes for a window asked for format.
int QtContextConfig(const QSurfaceFormat& format) {
    QWindow window;
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.setFormat(format);
    window.resize(16, 16);
    // Creates the native window without showing it. From then on format() tells what was granted
    // instead of what was asked for, and the context is built on that.
    window.create();
    QOpenGLContext context;
    context.setFormat(window.format());
    if (!context.create())
        return 0;
    const auto* glx = context.nativeInterface<QNativeInterface::QGLXContext>();
    // Stays 0 when the context is not a GLX one, so 0 stands for failure in both helpers.
    int id = 0;
    if (glx)
        glXQueryContext(QtDisplay(), glx->nativeContext(), GLX_FBCONFIG_ID, &id);
    return id;
}

// The same through our choice: the window's configuration, then the
// context's for the sizes the window was granted.
int OurContextConfig(Display* display, const GlxRequest& request) {
    const int screen = DefaultScreen(display);
    const GLXFBConfig window = FindGlxConfig(display, screen, request);
    if (!window)
        return 0;
    const GLXFBConfig context =
        FindGlxConfig(display, screen, GrantedRequest(display, window, request));
    int id = 0;
    glXGetFBConfigAttrib(display, context, GLX_FBCONFIG_ID, &id);
    return id;
}

TEST(GlxConfigChoice, PicksTheConfigurationQtsGlxIntegrationPicks) {
    Display* display = QtDisplay();
    // A value in QT_XCB_GL_INTEGRATION may have switched Qt to another way than GLX, and then
    // there is nothing to compare.
    if (!display || QGuiApplication::platformName() != "xcb" ||
        !qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        GTEST_SKIP() << "needs Qt on X11 through GLX";
    // Some requests ask for more than is likely to be offered, such as 16 bits per colour or 64
    // bits of depth. There both sides must lower their demands in the same way to arrive at the
    // same configuration.
    const struct {
        const char* what;
        GlxRequest request;
    } cases[] = {
        {"the window's request", {8, 8, 8, 8, 32, 0, 0, true, false}},
        {"depth 24 with stencil", {8, 8, 8, 0, 24, 8, 0, true, false}},
        {"5/6/5 single-buffered", {5, 6, 5, 0, 16, 0, 0, false, false}},
        {"nothing asked", {}},
        {"deep colour nowhere offered: reduced", {16, 16, 16, 16, 0, 0, 0, true, false}},
        {"10/10/10/2", {10, 10, 10, 2, 24, 0, 0, true, false}},
        {"more depth than offered: reduced", {8, 8, 8, 8, 64, 0, 0, true, false}},
        {"stencil 16", {8, 8, 8, 8, 24, 16, 0, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GlxRequest& r = c.request;
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setRedBufferSize(r.red);
        format.setGreenBufferSize(r.green);
        format.setBlueBufferSize(r.blue);
        format.setAlphaBufferSize(r.alpha);
        format.setDepthBufferSize(r.depth);
        format.setStencilBufferSize(r.stencil);
        format.setSamples(r.samples);
        format.setSwapBehavior(r.doubleBuffered ? QSurfaceFormat::DoubleBuffer
                                                : QSurfaceFormat::SingleBuffer);
        const int qt = QtContextConfig(format);
        // Without this, a failure on both sides would compare 0 with 0 and pass.
        ASSERT_NE(qt, 0);
        EXPECT_EQ(OurContextConfig(display, r), qt);
    }
}

} // namespace
