#include "FactsProbe.h"

#include "Collection.h"
#include "ContextIdentity.h"
#include "ContextOrigin.h"
#include "OpenGL12.h"
#include "PageQueries.h"
#include "ProfileProbe.h"

#include <EGL/egl.h>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <memory>
// After Qt's headers: Xlib's macros clash with Qt's names.
#include <GL/glx.h>

namespace {

// A context made current on a hidden window; deleted, with the window, at the end of its scope.
class HiddenContext {
  public:
    HiddenContext()
        : context_(OpenGL12::CreateRenderingContext(SizedWindow(window_), kWindowFramebuffer)) {
        if (!OpenGL12::MakeCurrent(&window_, context_.get()))
            throw OpenGL12::CannotMakeCurrent();
    }
    HiddenContext(const HiddenContext&) = delete;
    HiddenContext& operator=(const HiddenContext&) = delete;

  private:
    // A window without size gets no framebuffer on Wayland: the context
    // would then report zero bits for every buffer.
    static QWindow& SizedWindow(QWindow& window) {
        window.resize(64, 64);
        return window;
    }
    QWindow window_;
    std::unique_ptr<QOpenGLContext> context_;
};

// The platform behind a context, kept for asking after the context is gone.
struct ContextPlatform {
    EGLDisplay eglDisplay = EGL_NO_DISPLAY; // where Qt made it with EGL
    bool glx = false;                       // where Qt made it with GLX
};

// Device and driver of the current context: through GLX where Qt made it
// with GLX, through EGL where with EGL.
ContextPlatform AddIdentity(QOpenGLContext* context, GLFacts& facts, ProbeChannel& further) {
    if (const auto* egl = context->nativeInterface<QNativeInterface::QEGLContext>()) {
        further.Run(ProbePart::Devices, facts,
                    [&] { facts.identity = EglIdentity(egl->display()); });
        return {egl->display(), false};
    }
    const auto* glx = context->nativeInterface<QNativeInterface::QGLXContext>();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!glx || !x11)
        return {};
    further.Run(ProbePart::RendererQuery, facts, [&] {
        int screen = 0;
        glXQueryContext(x11->display(), glx->nativeContext(), GLX_SCREEN, &screen);
        AddGlxRendererQuery(x11->display(), screen, facts.identity);
    });
    further.Run(ProbePart::Devices, facts, [&] { facts.identity.devices = EglDeviceList(); });
    return {EGL_NO_DISPLAY, true};
}

// The core and ES profiles, each from a context of its own.
void AddProfiles(const ContextPlatform& platform, GLFacts& facts, ProbeChannel& further) {
    if (platform.eglDisplay != EGL_NO_DISPLAY) {
        further.Run(ProbePart::Core, facts,
                    [&] { facts.core = EglCoreProfile(platform.eglDisplay); });
        further.Run(ProbePart::Es, facts, [&] { facts.es = EglEsProfile(platform.eglDisplay); });
    } else if (platform.glx) {
        const auto& query = facts.identity.rendererQuery;
        further.Run(ProbePart::Core, facts, [&] {
            facts.core =
                QtCoreProfile(query ? GLVersionNumber(query->maxCoreVersion.value_or("")) : 0);
        });
        further.Run(ProbePart::Es, facts, [&] {
            facts.es =
                QtEsProfile(query ? GLVersionNumber(query->maxGles2Version.value_or("")) : 0);
        });
    }
}

} // namespace

GLFacts ProbeFacts(ProbeChannel* further) {
    GLFacts facts;
    ContextPlatform platform;
    {
        HiddenContext context;
        facts = QueryFacts();
        QOpenGLContext* current = QOpenGLContext::currentContext();
        facts.origin = WindowOrigin(current);
        facts.origin.collection = CollectionNow();
        if (further) {
            further->Run(ProbePart::Context, facts, [] {});
            platform = AddIdentity(current, facts, *further);
        }
    }
    // One context at a time: the pages' one is gone before the others are made.
    if (further)
        AddProfiles(platform, facts, *further);
    return facts;
}
