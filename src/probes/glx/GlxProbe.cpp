#include "GlxProbe.h"

#include "ConfigChoice.h"
#include "ContextIdentity.h"
#include "ExtensionString.h"
#include "FramebufferRequest.h"
#include "GLDriver.h"
#include "GlxConfig.h"
#include "GlxLayer.h"
#include "Messages.h"
#include "PageQueries.h"

#include <GL/glxext.h>
#include <memory>

namespace {

template <typename T> using XFreed = std::unique_ptr<T, decltype(&XFree)>;

int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// The failure of a context that cannot be had; a driver that GALLIUM_DRIVER
// names and that cannot load is the reason where it is set.
[[noreturn]] void NoContext(const QString& reason) {
    const QString driver = GLDriver::DriverChoiceProblem();
    throw Failure("OpenGL", "Cannot create an OpenGL rendering context: %1",
                  driver.isEmpty() ? reason : driver);
}

// What GLX offers for making contexts on a screen, as Qt's GLX integration
// asks it.
struct ContextCreation {
    ContextCreation(Display* display, int screen) {
        const char* extensions = glXQueryExtensionsString(display, screen);
        if (HasExtension(extensions, "GLX_ARB_create_context"))
            createWithAttributes =
                reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(glXGetProcAddressARB(
                    reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
        profiles = HasExtension(extensions, "GLX_ARB_create_context_profile");
        robustness = HasExtension(extensions, "GLX_ARB_create_context_robustness");
        es = profiles && HasExtension(extensions, "GLX_EXT_create_context_es2_profile");
    }

    // A desktop context of version, core or not; Qt asks for robust access
    // where GLX offers it.
    GLXContext Desktop(Display* display, GLXFBConfig config, int version, bool core) const {
        if (!createWithAttributes)
            return nullptr;
        std::vector<int> attributes{GLX_CONTEXT_MAJOR_VERSION_ARB, version / 10,
                                    GLX_CONTEXT_MINOR_VERSION_ARB, version % 10};
        if (version >= 32 && profiles)
            attributes.insert(attributes.end(), {GLX_CONTEXT_PROFILE_MASK_ARB,
                                                 core ? GLX_CONTEXT_CORE_PROFILE_BIT_ARB
                                                      : GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB});
        if (robustness)
            attributes.insert(attributes.end(),
                              {GLX_CONTEXT_FLAGS_ARB, GLX_CONTEXT_ROBUST_ACCESS_BIT_ARB});
        attributes.push_back(None);
        return createWithAttributes(display, config, nullptr, True, attributes.data());
    }

    GLXContext Es(Display* display, GLXFBConfig config, int version) const {
        if (!createWithAttributes || !es)
            return nullptr;
        const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                  version / 10,
                                  GLX_CONTEXT_MINOR_VERSION_ARB,
                                  version % 10,
                                  GLX_CONTEXT_PROFILE_MASK_ARB,
                                  GLX_CONTEXT_ES2_PROFILE_BIT_EXT,
                                  None};
        return createWithAttributes(display, config, nullptr, True, attributes);
    }

    PFNGLXCREATECONTEXTATTRIBSARBPROC createWithAttributes = nullptr;
    bool profiles = false;
    bool robustness = false;
    bool es = false;
};

// The main window's request, steered to the configuration for RGBA windows
// closest to it where none matches it exactly (as the window steers Qt).
// Met exactly, the request is the closest: every configuration is read only
// where it is not.
GlxRequest WindowRequest(Display* display, int screen) {
    const FramebufferBits asked = RequestedFramebuffer(kWindowFramebuffer);
    if (OffersExactly(display, screen, asked))
        return RequestOf(asked);
    const std::vector<FramebufferBits> offered = OfferedForRgbaWindows(display, screen);
    return RequestOf(offered.empty() ? asked : offered[ClosestConfig(asked, offered)]);
}

// The pages' context on a window of the configuration Qt gives the main
// window, made current; the window is never mapped. Deleted, with the
// window, at the end of its scope.
class HiddenGlxContext {
  public:
    HiddenGlxContext(Display* display, int screen) : display_(display) {
        GLDriver::InitOpenGL();
        // The window's configuration, and then the context's, for the
        // format the window was granted.
        const GlxRequest request = WindowRequest(display, screen);
        const GLXFBConfig windowConfig = FindGlxConfig(display, screen, request);
        if (!windowConfig)
            NoContext(Translated("OpenGL",
                                 "the X server offers no GLX configuration for an RGBA window"));
        const XFreed<XVisualInfo> visual(glXGetVisualFromFBConfig(display, windowConfig), &XFree);
        if (!visual)
            NoContext(Translated("OpenGL", "GLX gives no X visual for its window configuration"));
        const GLXFBConfig config =
            FindGlxConfig(display, screen, GrantedRequest(display, windowConfig, request));
        context_ = ContextCreation(display, screen).Desktop(display, config, 20, false);
        if (!context_)
            context_ = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
        if (!context_)
            NoContext(
                Translated("OpenGL", "GLX gives no context for the window's configuration"));
        CreateWindow(*visual, screen);
        if (!glXMakeCurrent(display_, window_, context_)) {
            Release(); // no destructor runs for a constructor that throws
            throw Failure("OpenGL", "glXMakeCurrent failed: the rendering context cannot be "
                                      "made current on the window");
        }
    }
    ~HiddenGlxContext() { Release(); }
    HiddenGlxContext(const HiddenGlxContext&) = delete;
    HiddenGlxContext& operator=(const HiddenGlxContext&) = delete;

    bool Direct() const { return glXIsDirect(display_, context_); }

    std::optional<int> ConfigId() const {
        int id = 0;
        if (glXQueryContext(display_, context_, GLX_FBCONFIG_ID, &id) != Success)
            return std::nullopt;
        return id;
    }

  private:
    void Release() {
        glXMakeCurrent(display_, None, nullptr);
        glXDestroyContext(display_, context_);
        if (window_)
            XDestroyWindow(display_, window_);
        if (colormap_)
            XFreeColormap(display_, colormap_);
    }

    // As small as Qt's hidden window for the facts: they do not depend on its size.
    void CreateWindow(const XVisualInfo& visual, int screen) {
        const Window root = RootWindow(display_, screen);
        colormap_ = XCreateColormap(display_, root, visual.visual, AllocNone);
        XSetWindowAttributes attributes{};
        attributes.colormap = colormap_;
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
        window_ =
            XCreateWindow(display_, root, 0, 0, 64, 64, 0, visual.depth, InputOutput, visual.visual,
                          CWBackPixel | CWBorderPixel | CWColormap, &attributes);
    }

    Display* display_;
    GLXContext context_ = nullptr;
    Colormap colormap_ = 0;
    Window window_ = 0;
};

// The colour sizes of the screen's default visual, which Qt fills in for
// sizes a format leaves open.
GlxRequest OffscreenRequest(Display* display, int screen) {
    const Visual* visual = DefaultVisual(display, screen);
    GlxRequest request;
    request.red = __builtin_popcountl(visual->red_mask);
    request.green = __builtin_popcountl(visual->green_mask);
    request.blue = __builtin_popcountl(visual->blue_mask);
    return request;
}

// Makes a context of create current on a 1x1 pbuffer (Qt's off-screen
// surface) and asks it, deleting both after unless ask says to leave them;
// false where either cannot be made.
template <typename Create>
bool WithPbufferContext(Display* display, int screen, Create create,
                        const std::function<bool()>& ask) {
    const GLXFBConfig config = FindGlxConfig(display, screen, OffscreenRequest(display, screen));
    if (!config)
        return false;
    const int size[] = {GLX_PBUFFER_WIDTH,
                        1,
                        GLX_PBUFFER_HEIGHT,
                        1,
                        GLX_LARGEST_PBUFFER,
                        False,
                        GLX_PRESERVED_CONTENTS,
                        False,
                        None};
    const GLXPbuffer pbuffer = glXCreatePbuffer(display, config, size);
    if (!pbuffer)
        return false;
    const GLXContext context = create(config);
    const bool current = context && glXMakeContextCurrent(display, pbuffer, pbuffer, context);
    // Released only where it was made current: else the context current
    // before would be.
    if (current) {
        if (!ask())
            return true;
        glXMakeContextCurrent(display, None, None, nullptr);
    }
    if (context)
        glXDestroyContext(display, context);
    glXDestroyPbuffer(display, pbuffer);
    return current;
}

} // namespace

std::unique_ptr<GlxConnection> GlxConnection::On(std::shared_ptr<Display> display) {
    int error = 0, event = 0;
    if (!display || !glXQueryExtension(display.get(), &error, &event))
        return nullptr;
    return std::unique_ptr<GlxConnection>(new GlxConnection(std::move(display)));
}

GlxConnection::GlxConnection(std::shared_ptr<Display> display)
    : display_(std::move(display)), screen_(DefaultScreen(display_.get())) {
    XSetErrorHandler(&IgnoreError);
}

GlxConnection::~GlxConnection() {
    XSync(display_.get(), False);
    XSetErrorHandler(nullptr);
}

void AddGlxIdentity(Display* display, int screen, GLFacts& facts, ProbeChannel& channel) {
    channel.Run(ProbePart::RendererQuery, facts,
                [&] { AddGlxRendererQuery(display, screen, facts.identity); });
    channel.Run(ProbePart::Devices, facts, [&] { facts.identity.devices = EglDeviceList(); });
    channel.Run(ProbePart::Glx, facts, [&] { facts.glx = GlxLayer(display, screen); });
    // Sent, its configuration tables are the probe process's largest data:
    // the contexts made after them take the room.
    facts.glx.reset();
}

ContextMaker GlxCoreContexts(Display* display, int screen) {
    return [display, screen](int version, const std::function<bool()>& ask) {
        const ContextCreation creation(display, screen);
        return WithPbufferContext(
            display, screen,
            [&](GLXFBConfig config) { return creation.Desktop(display, config, version, true); },
            ask);
    };
}

ContextMaker GlxEsContexts(Display* display, int screen) {
    return [display, screen](int version, const std::function<bool()>& ask) {
        const ContextCreation creation(display, screen);
        return WithPbufferContext(
            display, screen,
            [&](GLXFBConfig config) { return creation.Es(display, config, version); }, ask);
    };
}

GLFacts ProbeGlxFacts(const GlxConnection& connection, ProbeChannel* channel) {
    Display* display = connection.X();
    const int screen = connection.Screen();
    std::unique_ptr<HiddenGlxContext> context = std::make_unique<HiddenGlxContext>(display, screen);
    FactsBinding binding;
    binding.origin = [&] {
        FactsOrigin origin;
        origin.platform = Platform::Xcb;
        origin.surface = "window";
        origin.requested = RequestedFramebuffer(kWindowFramebuffer);
        origin.doubleBuffered = QueryDoubleBuffered();
        origin.configId = context->ConfigId();
        return origin;
    };
    binding.identity = [display, screen](GLFacts& facts, ProbeChannel& channel) {
        AddGlxIdentity(display, screen, facts, channel);
    };
    // One context at a time: the pages' one is gone before the others are made.
    binding.release = [&] { context.reset(); };
    binding.core = GlxCoreContexts(display, screen);
    binding.es = GlxEsContexts(display, screen);
    binding.indirect = !context->Direct();
    GLFacts facts = AssembleFacts(binding, channel);
    // Where the pages' context was not taken down (a driver failed in a
    // tear-down before), the probe process's end frees it.
    if (channel)
        static_cast<void>(context.release());
    return facts;
}
