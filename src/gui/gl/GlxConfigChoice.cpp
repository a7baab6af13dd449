/*
 * Fits a surface format request to what GLX offers for windows. ClosestGlxFormat borrows Qt's own
 * X display, lists the framebuffer configurations of its default screen, drops those that cannot
 * back an RGBA window, reads the rest into plain bits and leaves the choice to ClosestFormat.
 * Without such a display the request comes back unchanged, so a caller can pass the result on to
 * the EGL counterpart. Nothing is kept between calls.
 */
#include "GlxConfigChoice.h"

#include "ConfigChoice.h"
#include "OpenGLException.h"
#include "SurfaceFormatBits.h"

#include <QGuiApplication>
#include <memory>
#include <vector>

#include <GL/glx.h>

namespace {

// Qt runs its X11 windows on GLX unless told to take EGL or nothing.
Display* GlxDisplay() {
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    // An unset or empty variable counts as GLX; any other value than xcb_glx ends in no display
    // and an untouched request.
    if (!integration.isEmpty() && integration != "xcb_glx")
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

int Attribute(Display* display, GLXFBConfig config, int attribute) {
    int value = 0;
    // Throwing keeps a failed query from passing for a real value of 0.
    if (glXGetFBConfigAttrib(display, config, attribute, &value) != Success)
        throw EOpenGLException("OpenGL12", "%1 failed", "glXGetFBConfigAttrib");
    return value;
}

int GlxName(ConfigAttribute attribute) {
    switch (attribute) {
    case ConfigAttribute::Red:
        return GLX_RED_SIZE;
    case ConfigAttribute::Green:
        return GLX_GREEN_SIZE;
    case ConfigAttribute::Blue:
        return GLX_BLUE_SIZE;
    case ConfigAttribute::Alpha:
        return GLX_ALPHA_SIZE;
    case ConfigAttribute::Depth:
        return GLX_DEPTH_SIZE;
    case ConfigAttribute::Stencil:
        return GLX_STENCIL_SIZE;
    case ConfigAttribute::AccumRed:
        return GLX_ACCUM_RED_SIZE;
    case ConfigAttribute::AccumGreen:
        return GLX_ACCUM_GREEN_SIZE;
    case ConfigAttribute::AccumBlue:
        return GLX_ACCUM_BLUE_SIZE;
    case ConfigAttribute::AccumAlpha:
        return GLX_ACCUM_ALPHA_SIZE;
    case ConfigAttribute::AuxBuffers:
        return GLX_AUX_BUFFERS;
    case ConfigAttribute::DoubleBuffered:
        return GLX_DOUBLEBUFFER;
    }
    return GLX_RED_SIZE; // not reached: every attribute is named above
}

int VisualDepth(Display* display, GLXFBConfig config) {
    std::unique_ptr<XVisualInfo, decltype(&XFree)> visual(glXGetVisualFromFBConfig(display, config),
                                                          &XFree);
    // A configuration without an X visual gives depth 0, which ForRgbaWindows rejects.
    return visual ? visual->depth : 0;
}

// What Qt can make an RGBA window of: it takes alpha bits only from a 32-bit
// visual (an alpha channel in a 30-bit visual leaves it with none at all).
bool ForRgbaWindows(Display* display, GLXFBConfig config) {
    // The first two attributes are bit masks, so each is tested for one bit, not for equality.
    if (!(Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) ||
        !(Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) ||
        !Attribute(display, config, GLX_X_RENDERABLE))
        return false;
    const int visualDepth = VisualDepth(display, config);
    // With 8 alpha bits, a visual of depth 24 is refused and one of depth 32 taken; with 0 alpha
    // bits, either will do.
    return visualDepth > 0 &&
           (Attribute(display, config, GLX_ALPHA_SIZE) == 0 || visualDepth == 32);
}

FramebufferBits BitsOf(Display* display, GLXFBConfig config) {
    return ReadConfigBits(
        [&](ConfigAttribute attribute) { return Attribute(display, config, GlxName(attribute)); });
}

std::vector<FramebufferBits> OfferedForWindows(Display* display) {
    int count = 0;
    // XFree releases the array GLX allocated, also when an attribute query throws in the loop.
    std::unique_ptr<GLXFBConfig, decltype(&XFree)> configs(
        glXGetFBConfigs(display, DefaultScreen(display), &count), &XFree);
    std::vector<FramebufferBits> offered;
    // The list may be null, so it is tested before count is relied on; the result is then empty.
    for (int i = 0; configs && i < count; ++i)
        if (ForRgbaWindows(display, configs.get()[i]))
            offered.push_back(BitsOf(display, configs.get()[i]));
    return offered;
}

} // namespace

QSurfaceFormat ClosestGlxFormat(const QSurfaceFormat& request) {
    Display* display = GlxDisplay();
    return display ? ClosestFormat(request, OfferedForWindows(display)) : request;
}
