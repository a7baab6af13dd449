#include "OpenGL12.h"

#include "EglConfigChoice.h"
#include "GlxConfigChoice.h"
#include "Messages.h"
#include "SurfaceFormatBits.h"

#include <QOpenGLContext>
#include <QStringList>
#include <QWindow>
#include <cfenv>
#include <memory>

namespace OpenGL12 {
namespace {

// Collects what Qt reports while a context is being created: Qt tells the
// reason for a failure only as a warning.
class PlatformMessages {
  public:
    PlatformMessages() {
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
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (collector_)
            collector_->messages_ << message.trimmed();
    }
    static inline PlatformMessages* collector_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

} // namespace

void InitOpenGL() {
    // A flag left pending from earlier work would trap at the first x87
    // instruction that checks for them once its trap is unmasked: clear first.
    feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
}

QSurfaceFormat PixelFormatRequest(TRCOptions options, int colorBits, int stencilBits) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSamples(0);
    return WithBits(format, RequestedFramebuffer({options, colorBits, stencilBits, 0, 0, 0}));
}

HGLRC CreateRenderingContext(HDC dc, TRCOptions options, int colorBits, int stencilBits,
                             int accumBits, int auxBuffers, int layer) {
    InitOpenGL();
    if (accumBits != 0 || auxBuffers != 0)
        throw EOpenGLException("OpenGL12",
                               "Accumulation and auxiliary buffers cannot be requested here");
    if (layer != 0)
        throw EOpenGLException("OpenGL12", "Only the main plane (layer 0) is supported");
    if (!dc->handle()) {
        dc->setSurfaceType(QSurface::OpenGLSurface);
        // Each steers its own way to windows on X11 (GLX, or EGL where there is no GLX).
        dc->setFormat(ClosestEglFormat(
            ClosestGlxFormat(PixelFormatRequest(options, colorBits, stencilBits))));
        dc->create();
    }
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(dc->format());
    PlatformMessages messages;
    if (!context->create()) {
        const QString why = messages.Joined();
        throw EOpenGLException("OpenGL12", "Cannot create an OpenGL rendering context: %1",
                               why.isEmpty() ? Translated("OpenGL12", "the platform gave no reason")
                                             : why);
    }
    // Where no configuration offers desktop OpenGL, Qt's EGL hands out OpenGL ES:
    // the facts of another API would be wrong facts.
    if (context->isOpenGLES())
        throw EOpenGLException(
            "OpenGL12", "Cannot create an OpenGL rendering context: %1",
            Translated("OpenGL12", "the platform offers OpenGL ES here, not desktop OpenGL"));
    return context.release();
}

HGLRC CreateRenderingContext(HDC dc, const TRCRequest& request) {
    return CreateRenderingContext(dc, request.options, request.colorBits, request.stencilBits,
                                  request.accumBits, request.auxBuffers, request.layer);
}

void DestroyRenderingContext(HGLRC rc) {
    if (!rc)
        // The binding's fixed text, the name of the call that failed.
        throw EOpenGLException(QStringLiteral("wglDeleteContext failed"));
    if (QOpenGLContext::currentContext() == rc)
        rc->doneCurrent();
    delete rc;
}

EOpenGLException CannotMakeCurrent() {
    return EOpenGLException(
        "OpenGL12",
        "wglMakeCurrent failed: the rendering context cannot be made current on the window");
}

bool MakeCurrent(HDC dc, HGLRC rc) {
    return rc && rc->makeCurrent(dc);
}

void SwapBuffers(HDC dc) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context && dc->isExposed())
        context->swapBuffers(dc);
}

} // namespace OpenGL12
