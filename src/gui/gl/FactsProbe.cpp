#include "FactsProbe.h"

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
        : context_(OpenGL12::CreateRenderingContext(SizedWindow(window_),
                                                    OpenGL12::kWindowFramebuffer)) {
        if (!OpenGL12::MakeCurrent(&window_, context_)) {
            OpenGL12::DestroyRenderingContext(context_);
            throw OpenGL12::CannotMakeCurrent();
        }
    }
    ~HiddenContext() { OpenGL12::DestroyRenderingContext(context_); }
    HiddenContext(const HiddenContext&) = delete;
    HiddenContext& operator=(const HiddenContext&) = delete;

  private:
    // A window without size gets no framebuffer on Wayland: the context
    // would then report zero bits for every buffer.
    static QWindow* SizedWindow(QWindow& window) {
        window.resize(64, 64);
        return &window;
    }
    QWindow window_;
    OpenGL12::HGLRC context_;
};

// Device and driver, and the core and ES profiles, of the current context:
// through GLX where Qt made it with GLX, through EGL where with EGL.
void AddIdentityAndProfiles(QOpenGLContext* context, GLFacts& facts) {
    if (const auto* egl = context->nativeInterface<QNativeInterface::QEGLContext>()) {
        facts.identity = EglIdentity(egl->display());
        facts.core = EglCoreProfile(egl->display());
        facts.es = EglEsProfile(egl->display());
        return;
    }
    const auto* glx = context->nativeInterface<QNativeInterface::QGLXContext>();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!glx || !x11)
        return;
    int screen = 0;
    glXQueryContext(x11->display(), glx->nativeContext(), GLX_SCREEN, &screen);
    facts.identity = GlxIdentity(x11->display(), screen);
    const auto& query = facts.identity.rendererQuery;
    facts.core = QtCoreProfile(query ? GLVersionNumber(query->maxCoreVersion.value_or("")) : 0);
    facts.es = QtEsProfile(query ? GLVersionNumber(query->maxGles2Version.value_or("")) : 0);
}

} // namespace

GLFacts ProbeFacts() {
    HiddenContext context;
    GLFacts facts = QueryFacts();
    QOpenGLContext* current = QOpenGLContext::currentContext();
    facts.origin = WindowOrigin(current);
    AddIdentityAndProfiles(current, facts);
    return facts;
}
