#include "FactsProbe.h"

#include "ContextOrigin.h"
#include "OpenGL12.h"
#include "PageQueries.h"

#include <QOpenGLContext>
#include <QWindow>
#include <memory>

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

} // namespace

GLFacts ProbeFacts() {
    HiddenContext context;
    GLFacts facts = QueryFacts();
    facts.origin = WindowOrigin(QOpenGLContext::currentContext());
    return facts;
}
