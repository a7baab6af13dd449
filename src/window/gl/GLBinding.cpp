#include "GLBinding.h"

#include "EglConfigChoice.h"
#include "GlxConfigChoice.h"
#include "Messages.h"
#include "SurfaceFormatBits.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace GLBinding {
namespace {

// Collects what Qt reports on this thread while a context is being created:
// Qt tells the reason for a failure only as a warning. What other threads
// report meanwhile (Qt's Wayland event threads: that the display went away,
// just before Qt ends the process) goes on to the handler before.
class PlatformMessages {
  public:
    PlatformMessages() {
        thread_ = std::this_thread::get_id();
        collector_ = this;
        previous_ = qInstallMessageHandler(&Collect);
    }
    ~PlatformMessages() {
        qInstallMessageHandler(previous_);
        collector_ = nullptr;
    }
    PlatformMessages(const PlatformMessages&) = delete;
    PlatformMessages& operator=(const PlatformMessages&) = delete;

    QString Joined() const { return messages_.join("; "); }

  private:
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Qt ends the process after a fatal message whatever a handler does:
        // that one goes on to the handler before, which says it.
        PlatformMessages* collector = collector_;
        if (type == QtFatalMsg || !collector || thread_ != std::this_thread::get_id()) {
            if (const QtMessageHandler previous = previous_)
                previous(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
            return;
        }
        collector->messages_ << message.trimmed();
    }
    // One collector at a time, on the thread that creates contexts; read by
    // every thread that reports.
    static inline std::atomic<PlatformMessages*> collector_ = nullptr;
    static inline std::atomic<std::thread::id> thread_;
    static inline std::atomic<QtMessageHandler> previous_ = nullptr;
    QStringList messages_;
};

// Where the window's X screen has too few bits for any visual that OpenGL
// draws to (an X server of 8 bits): why, and the ways forward. Empty
// elsewhere.
QString ScreenDepthProblem(const QWindow& window) {
    constexpr int kFewestBits = 15; // the least of the RGB visuals GLX and EGL offer
    const QScreen* screen = window.screen();
    if (!screen || screen->depth() >= kFewestBits ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return Translated("OpenGL",
                      "the X screen has %1 bits per pixel, too few for OpenGL; start the X "
                      "server with 24 (as xvfb-run -a -s '-screen 0 1280x1024x24' talmiro does), "
                      "or take the facts without a display: talmiro --dump --platform "
                      "surfaceless",
                      screen->depth());
}

} // namespace

QSurfaceFormat PixelFormatRequest(const FramebufferRequest& request) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSamples(0);
    return WithBits(format, RequestedFramebuffer(request));
}

std::unique_ptr<QOpenGLContext> CreateRenderingContext(QWindow& window,
                                                       const FramebufferRequest& request) {
    GLDriver::InitOpenGL();
    if (!window.handle()) {
        window.setSurfaceType(QSurface::OpenGLSurface);
        // Each steers its own way to windows on X11 (GLX, or EGL where there is no GLX).
        window.setFormat(ClosestEglFormat(ClosestGlxFormat(PixelFormatRequest(request))));
        window.create();
    }
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(window.format());
    PlatformMessages messages;
    if (!context->create()) {
        QString why = GLDriver::DriverChoiceProblem();
        if (why.isEmpty())
            why = ScreenDepthProblem(window);
        if (why.isEmpty())
            why = messages.Joined();
        throw Failure("OpenGL", "Cannot create an OpenGL rendering context: %1",
                      why.isEmpty() ? Translated("OpenGL", "the platform gave no reason") : why);
    }
    // Where no configuration offers desktop OpenGL, Qt's EGL hands out OpenGL ES:
    // the facts of another API would be wrong facts.
    if (context->isOpenGLES())
        throw Failure(
            "OpenGL", "Cannot create an OpenGL rendering context: %1",
            Translated("OpenGL", "the platform offers OpenGL ES here, not desktop OpenGL"));
    return context;
}

Failure CannotMakeCurrent() {
    return Failure("OpenGL", "QOpenGLContext::makeCurrent failed: the rendering context cannot "
                               "be made current on the window");
}

bool MakeCurrent(QWindow* window, QOpenGLContext* context) {
    return context && context->makeCurrent(window);
}

void SwapBuffers(QWindow* window) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context && window->isExposed())
        context->swapBuffers(window);
}

} // namespace GLBinding
