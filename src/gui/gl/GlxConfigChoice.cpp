#include "GlxConfigChoice.h"

#include "ConfigChoice.h"
#include "FramebufferRequest.h"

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
    if (!integration.isEmpty() && integration != "xcb_glx")
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

int Attribute(Display* display, GLXFBConfig config, int attribute) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

int VisualDepth(Display* display, GLXFBConfig config) {
    std::unique_ptr<XVisualInfo, decltype(&XFree)> visual(
        glXGetVisualFromFBConfig(display, config), &XFree);
    return visual ? visual->depth : 0;
}

// What Qt can make an RGBA window of: it takes alpha bits only from a 32-bit
// visual (an alpha channel in a 30-bit visual leaves it with none at all).
bool ForRgbaWindows(Display* display, GLXFBConfig config) {
    if (!(Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) ||
        !(Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) ||
        !Attribute(display, config, GLX_X_RENDERABLE))
        return false;
    const int visualDepth = VisualDepth(display, config);
    return visualDepth > 0 && (Attribute(display, config, GLX_ALPHA_SIZE) == 0 || visualDepth == 32);
}

FramebufferBits BitsOf(Display* display, GLXFBConfig config) {
    FramebufferBits bits;
    bits.red = Attribute(display, config, GLX_RED_SIZE);
    bits.green = Attribute(display, config, GLX_GREEN_SIZE);
    bits.blue = Attribute(display, config, GLX_BLUE_SIZE);
    bits.alpha = Attribute(display, config, GLX_ALPHA_SIZE);
    bits.depth = Attribute(display, config, GLX_DEPTH_SIZE);
    bits.stencil = Attribute(display, config, GLX_STENCIL_SIZE);
    bits.accumRed = Attribute(display, config, GLX_ACCUM_RED_SIZE);
    bits.accumGreen = Attribute(display, config, GLX_ACCUM_GREEN_SIZE);
    bits.accumBlue = Attribute(display, config, GLX_ACCUM_BLUE_SIZE);
    bits.accumAlpha = Attribute(display, config, GLX_ACCUM_ALPHA_SIZE);
    bits.auxBuffers = Attribute(display, config, GLX_AUX_BUFFERS);
    bits.doubleBuffered = Attribute(display, config, GLX_DOUBLEBUFFER) != 0;
    return bits;
}

std::vector<FramebufferBits> OfferedForWindows(Display* display) {
    int count = 0;
    std::unique_ptr<GLXFBConfig, decltype(&XFree)> configs(
        glXGetFBConfigs(display, DefaultScreen(display), &count), &XFree);
    std::vector<FramebufferBits> offered;
    for (int i = 0; configs && i < count; ++i)
        if (ForRgbaWindows(display, configs.get()[i]))
            offered.push_back(BitsOf(display, configs.get()[i]));
    return offered;
}

QSurfaceFormat WithBits(QSurfaceFormat format, const FramebufferBits& bits) {
    format.setRedBufferSize(bits.red);
    format.setGreenBufferSize(bits.green);
    format.setBlueBufferSize(bits.blue);
    format.setAlphaBufferSize(bits.alpha);
    format.setDepthBufferSize(bits.depth);
    format.setStencilBufferSize(bits.stencil);
    format.setSwapBehavior(bits.doubleBuffered ? QSurfaceFormat::DoubleBuffer
                                               : QSurfaceFormat::SingleBuffer);
    return format;
}

} // namespace

QSurfaceFormat ClosestGlxFormat(const QSurfaceFormat& request) {
    Display* display = GlxDisplay();
    if (!display)
        return request;
    const std::vector<FramebufferBits> offered = OfferedForWindows(display);
    if (offered.empty())
        return request; // Qt tells why no context can be had
    const FramebufferBits asked = BitsOfFormat(request);
    const FramebufferBits& closest = offered[ClosestConfig(asked, offered)];
    return closest == asked ? request : WithBits(request, closest);
}
