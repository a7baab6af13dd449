#include "FactsProbe.h"

#include "ContextIdentity.h"
#include "ContextOrigin.h"
#include "FactsAssembly.h"
#include "GLBinding.h"

#include <EGL/egl.h>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <memory>
// After Qt's headers: Xlib's macros clash with Qt's names.
#include "GlxProbe.h"
#include <GL/glx.h>

namespace {

// A context made current on a hidden window; deleted, with the window, at the end of its scope.
class HiddenContext {
  public:
    HiddenContext()
        : context_(GLBinding::CreateRenderingContext(SizedWindow(window_), kWindowFramebuffer)) {
        if (!GLBinding::MakeCurrent(&window_, context_.get()))
            throw GLBinding::CannotMakeCurrent();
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

// Through Qt's EGL where Qt made the context with EGL, else through its GLX
// connection, asked directly.
FactsBinding BindingOf(QOpenGLContext* context, std::unique_ptr<HiddenContext>& pages) {
    FactsBinding binding;
    binding.origin = [context] { return WindowOrigin(context); };
    binding.release = [&pages] { pages.reset(); };
    if (const auto* egl = context->nativeInterface<QNativeInterface::QEGLContext>()) {
        const EGLDisplay display = egl->display();
        binding.identity = [display](GLFacts& facts, ProbeChannel& channel) {
            channel.Run(ProbePart::Devices, facts, [&] { facts.identity = EglIdentity(display); });
        };
        binding.core = EglCoreContexts(display);
        binding.es = EglEsContexts(display);
        return binding;
    }
    const auto* glx = context->nativeInterface<QNativeInterface::QGLXContext>();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!glx || !x11) {
        binding.identity = [](GLFacts&, ProbeChannel&) {};
        binding.core = binding.es = [](int, const std::function<bool()>&) { return false; };
        return binding;
    }
    Display* display = x11->display();
    int screen = 0;
    glXQueryContext(display, glx->nativeContext(), GLX_SCREEN, &screen);
    binding.identity = [display, screen](GLFacts& facts, ProbeChannel& channel) {
        AddGlxIdentity(display, screen, facts, channel);
    };
    binding.core = GlxCoreContexts(display, screen);
    binding.es = GlxEsContexts(display, screen);
    return binding;
}

} // namespace

GLFacts ProbeFacts(ProbeChannel* channel) {
    auto pages = std::make_unique<HiddenContext>();
    GLFacts facts = AssembleFacts(BindingOf(QOpenGLContext::currentContext(), pages), channel);
    // Where the pages' context was not taken down (a driver failed in a
    // tear-down before), the probe process's end frees it.
    if (channel)
        static_cast<void>(pages.release());
    return facts;
}
