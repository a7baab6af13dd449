/*
 * Holds the choice of GLX configurations against two references: the list got by reading every
 * configuration offered for RGBA windows, and the configuration of a context that Qt creates
 * itself. The queries run on Qt's own X display connection, so the application object must exist
 * before a test starts. Where Qt does not draw through GLX on X11, the tests are skipped. Requests
 * the server cannot meet are included on purpose, since the fallback has to agree as well.
 */
#include "FramebufferBitsOf.h"
#include "GlxConfigChoice.h"
#include "SurfaceFormatBits.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

// After Qt's headers: Xlib's macros clash with Qt's names.
#include "GlxConfig.h"

namespace {

// Null on any platform but X11, because Qt then has no such native interface; QtOnGlx relies on
// this.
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
    // Makes the native window without showing it. This has to come before window.format() is read
    // below: from here on that gives the format the window was granted, no longer the one asked
    // for.
    window.create();
    QOpenGLContext context;
    context.setFormat(window.format());
    if (!context.create())
        return 0;
    const auto* glx = context.nativeInterface<QNativeInterface::QGLXContext>();
    // Stays 0 if the context is not a GLX one, so the caller can tell this from a real
    // configuration.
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
    // A second choice is needed because Qt's context is likewise asked for with the granted
    // format, and that may lead to another configuration than the window's.
    const GLXFBConfig context =
        FindGlxConfig(display, screen, GrantedRequest(display, window, request));
    int id = 0;
    // The id is the server's number for a configuration, so it can be compared with the one Qt's
    // context reports; a GLXFBConfig is only an opaque handle.
    glXGetFBConfigAttrib(display, context, GLX_FBCONFIG_ID, &id);
    return id;
}

// The variable can switch Qt to another integration, such as EGL. Any non-empty value counts as
// not GLX here, even one that names GLX.
bool QtOnGlx() {
    return QtDisplay() && QGuiApplication::platformName() == "xcb" &&
           qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION");
}

// Also serves as the comparison in ClosestFormatAsFromEveryConfiguration, so a size left out here
// would go unchecked there.
std::string Describe(const FramebufferBits& b) {
    return std::to_string(b.red) + "/" + std::to_string(b.green) + "/" + std::to_string(b.blue) +
           "/" + std::to_string(b.alpha) + " depth " + std::to_string(b.depth) + " stencil " +
           std::to_string(b.stencil) + " accum " + std::to_string(b.accumRed) + "/" +
           std::to_string(b.accumGreen) + "/" + std::to_string(b.accumBlue) + "/" +
           std::to_string(b.accumAlpha) + " aux " + std::to_string(b.auxBuffers) +
           (b.doubleBuffered ? " double" : " single");
}

// The look-up of one configuration answers as reading all of them does: it
// finds every one offered, and none that is not.
TEST(GlxConfigChoice, FindsExactlyWhatReadingEveryConfigurationFinds) {
    // The skip returns from the test, so a null display never reaches the Xlib calls below.
    if (!QtOnGlx())
        GTEST_SKIP() << "needs Qt on X11 through GLX";
    Display* display = QtDisplay();
    const int screen = DefaultScreen(display);
    const std::vector<FramebufferBits> offered = OfferedForRgbaWindows(display, screen);
    ASSERT_FALSE(offered.empty());
    for (const FramebufferBits& bits : offered)
        EXPECT_TRUE(OffersExactly(display, screen, bits)) << Describe(bits);

    // Both start from an offered configuration and change only the accumulation or auxiliary
    // buffers, so a look-up that ignored these would wrongly find them.
    FramebufferBits accumulation = offered.front();
    accumulation.accumRed = accumulation.accumGreen = accumulation.accumBlue = 1;
    FramebufferBits auxiliary = offered.front();
    auxiliary.auxBuffers = 7;
    const FramebufferBits missing[] = {
        Bits(16, 16, 16, 16, 24, 0, true), // more colour than any
        Bits(8, 8, 8, 8, 31, 0, true),     // a depth between those offered
        Bits(8, 8, 8, 8, 24, 3, true),     // a stencil between those offered
        accumulation,
        auxiliary,
    };
    for (const FramebufferBits& bits : missing) {
        // Makes sure the server really lacks the configuration; on one that offers it, the
        // expectation below would prove nothing.
        ASSERT_EQ(std::find(offered.begin(), offered.end(), bits), offered.end()) << Describe(bits);
        EXPECT_FALSE(OffersExactly(display, screen, bits)) << Describe(bits);
    }
}

// The format the window is steered to is the one closest among all offered,
// whether the request is met exactly or not.
TEST(GlxConfigChoice, ClosestFormatAsFromEveryConfiguration) {
    if (!QtOnGlx())
        GTEST_SKIP() << "needs Qt on X11 through GLX";
    Display* display = QtDisplay();
    const std::vector<FramebufferBits> offered =
        OfferedForRgbaWindows(display, DefaultScreen(display));
    const struct {
        const char* what;
        FramebufferBits request;
    } cases[] = {
        {"the window's request", Bits(8, 8, 8, 8, 32, 0, true)},
        {"depth 24 with stencil", Bits(8, 8, 8, 0, 24, 8, true)},
        {"5/6/5 single-buffered", Bits(5, 6, 5, 0, 16, 0, false)},
        {"nothing asked", Bits(0, 0, 0, 0, 0, 0, true)},
        {"deep colour nowhere offered", Bits(16, 16, 16, 16, 0, 0, true)},
        {"a stencil between those offered", Bits(8, 8, 8, 8, 24, 3, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QSurfaceFormat request = WithBits(QSurfaceFormat(), c.request);
        // Is given no list and has to reach the server's configurations by itself, while
        // ClosestFormat below picks from the complete list.
        const QSurfaceFormat chosen = ClosestGlxFormat(request);
        // Compared as text so that a mismatch prints both sets of sizes.
        EXPECT_EQ(Describe(BitsOfFormat(chosen)),
                  Describe(BitsOfFormat(ClosestFormat(request, offered))));
    }
}

TEST(GlxConfigChoice, PicksTheConfigurationQtsGlxIntegrationPicks) {
    if (!QtOnGlx())
        GTEST_SKIP() << "needs Qt on X11 through GLX";
    Display* display = QtDisplay();
    // In a QSurfaceFormat, -1 means a size was not specified, which differs from asking for 0. The
    // requests beyond what is offered compare the fallback: both sides must give way in the same
    // order to end at the same id.
    const struct {
        const char* what;
        FramebufferBits bits;
        int samples;
    } cases[] = {
        {"the window's request", Bits(8, 8, 8, 8, 32, 0, true), 0},
        {"depth 24 with stencil", Bits(8, 8, 8, 0, 24, 8, true), 0},
        {"5/6/5 single-buffered", Bits(5, 6, 5, 0, 16, 0, false), 0},
        {"nothing asked", Bits(-1, -1, -1, -1, -1, -1, true), -1},
        {"deep colour nowhere offered: reduced", Bits(16, 16, 16, 16, 0, 0, true), 0},
        {"10/10/10/2", Bits(10, 10, 10, 2, 24, 0, true), 0},
        {"more depth than offered: reduced", Bits(8, 8, 8, 8, 64, 0, true), 0},
        {"stencil 16", Bits(8, 8, 8, 8, 24, 16, true), 0},
        {"4 samples", Bits(8, 8, 8, 8, 24, 8, true), 4},
        {"2 samples", Bits(8, 8, 8, 0, 24, 0, true), 2},
        {"more samples than offered: halved until found", Bits(8, 8, 8, 8, 24, 0, true), 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setSamples(c.samples);
        GlxRequest request = RequestOf(c.bits);
        // FramebufferBits has no sample count in these cases, so it is set separately on Qt's
        // format and on our request.
        request.samples = c.samples;
        const int qt = QtContextConfig(WithBits(format, c.bits));
        // Our side also returns 0 when it finds nothing; without this check, two failures would
        // pass as agreement.
        ASSERT_NE(qt, 0);
        EXPECT_EQ(OurContextConfig(display, request), qt);
    }
}

} // namespace
