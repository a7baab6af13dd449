/*
 * Gets the facts without a window system, from a compatibility context on a small EGL pbuffer.
 * HeadlessContext tries the platforms in order, and on the device platform each device, until
 * OpenOn has a context current; Failures on the way are collected and thrown as one only when
 * nothing worked. ProbeHeadlessFacts then wraps that context in a FactsBinding and hands it to
 * AssembleFacts, whose GL queries rely on it being current on this thread.
 */
#include "HeadlessProbe.h"

#include "ConfigChoice.h"
#include "ContextIdentity.h"
#include "EglConfigs.h"
#include "EglExtensions.h"
#include "FactsAssembly.h"
#include "FramebufferRequest.h"
#include "GLDriver.h"
#include "Messages.h"
#include "PageQueries.h"

#include <EGL/eglext.h>
#include <cstring>
#include <memory>
#include <string>

namespace {

// eglGetError tells of the thread's latest EGL call, so no other EGL call may come between the
// failing one and this.
[[noreturn]] void Throw(const char* call) {
    throw Failure("HeadlessProbe", "%1 failed (%2)", call, EglErrorName(eglGetError()));
}

std::vector<EGLDeviceEXT> Devices() {
    const std::optional<std::vector<EGLDeviceEXT>> devices = EglDevices();
    if (!devices)
        throw Failure("HeadlessProbe", "EGL cannot enumerate devices");
    if (devices->empty())
        throw Failure("HeadlessProbe", "EGL knows no device");
    return *devices;
}

// The bits of every configuration without multisampling that display offers
// for desktop OpenGL on a pbuffer, in EGL's order, with the configurations
// themselves.
struct OfferedConfigs {
    // Parallel to bits: the index ClosestConfig picks from bits is used on configs, so both must
    // grow together.
    std::vector<EGLConfig> configs;
    std::vector<FramebufferBits> bits;
};

OfferedConfigs PbufferConfigs(EGLDisplay display) {
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,       EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,   EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER,
                             EGL_NONE};
    const std::optional<std::vector<EGLConfig>> configs = EglConfigs(display, wanted);
    if (!configs)
        Throw("eglChooseConfig");
    // The window asks for no multisampling; EGL counts it as "at least 0".
    OfferedConfigs offered;
    for (EGLConfig config : *configs) {
        if (EglConfigAttribute(display, config, EGL_SAMPLE_BUFFERS) != 0)
            continue;
        offered.configs.push_back(config);
        offered.bits.push_back(EglConfigBits(display, config, false));
    }
    return offered;
}

// A desktop OpenGL (compatibility) context made current on a pbuffer from the
// configuration closest to request; released and deleted at the end of its
// scope. Tries the platforms in order.
class HeadlessContext {
  public:
    explicit HeadlessContext(const FramebufferBits& request,
                             const std::vector<Platform>& platforms);
    // Runs only after a constructor that succeeded; a failed attempt is closed in the catch blocks
    // instead.
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    Platform Chosen() const { return platform_; }
    EGLint ConfigId() const { return configId_; }
    EGLDisplay Display() const { return display_; }

  private:
    void Open(Platform platform, const FramebufferBits& request);
    void OpenOn(EGLDisplay display, const FramebufferBits& request);
    void Close() noexcept;

    Platform platform_ = Platform::Surfaceless;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLint configId_ = 0;
};

} // namespace

// Returns at the first platform that opens. With none left, or an empty list, it throws, the
// message joining each platform's reason in the form "a: reason; b: reason".
HeadlessContext::HeadlessContext(const FramebufferBits& request,
                                 const std::vector<Platform>& platforms) {
    GLDriver::InitOpenGL();
    std::string failures;
    for (Platform platform : platforms) {
        try {
            Open(platform, request);
            platform_ = platform;
            return;
        } catch (const Failure& e) {
            // Takes down whatever the failed attempt had made, since the next one overwrites the
            // same members.
            Close();
            failures += (failures.empty() ? "" : "; ") + std::string(PlatformName(platform)) +
                        ": " + e.what();
        }
    }
    throw Failure("HeadlessProbe", "no OpenGL context through EGL (%1)", failures);
}

HeadlessContext::~HeadlessContext() {
    Close();
}

// Opens the first device that works. A Failure from a missing extension or from Devices leaves at
// once for the constructor, which moves on to the next platform; one from a single device only
// moves on to the next device.
void HeadlessContext::Open(Platform platform, const FramebufferBits& request) {
    if (platform == Platform::Surfaceless) {
        if (!HasClientExtension("EGL_MESA_platform_surfaceless"))
            throw Failure("HeadlessProbe", "EGL has no surfaceless platform");
        OpenOn(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
               request);
        return;
    }
    if (!HasClientExtension("EGL_EXT_platform_device"))
        throw Failure("HeadlessProbe", "EGL has no device platform");
    std::string failures;
    for (EGLDeviceEXT device : Devices()) {
        try {
            OpenOn(eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr), request);
            return;
        } catch (const Failure& e) {
            // Without this, the next device's OpenOn would overwrite the handles of a half-opened
            // one and leak them.
            Close();
            failures += (failures.empty() ? "" : ", ") + std::string(e.what());
        }
    }
    throw Failure(FromLocaleText(failures));
}

// Each handle goes into its member as soon as it exists, so that after a throw at any step Close,
// called by whoever catches, knows what to undo.
void HeadlessContext::OpenOn(EGLDisplay display, const FramebufferBits& request) {
    if (display == EGL_NO_DISPLAY)
        Throw("eglGetPlatformDisplay");
    // Set before eglInitialize: Close does nothing while display_ is EGL_NO_DISPLAY.
    display_ = display;
    if (!eglInitialize(display_, nullptr, nullptr))
        Throw("eglInitialize");
    // The bound API decides what kind of context eglCreateContext makes. Bound again for each
    // attempt, because eglReleaseThread in Close puts the thread back to EGL's default, OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API))
        Throw("eglBindAPI(EGL_OPENGL_API)");
    const OfferedConfigs offered = PbufferConfigs(display_);
    if (offered.configs.empty())
        throw Failure("HeadlessProbe", "no configuration for desktop OpenGL on a pbuffer");
    const EGLConfig config = offered.configs[ClosestConfig(request, offered.bits)];
    configId_ = EglConfigAttribute(display_, config, EGL_CONFIG_ID);
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, compatibility);
    if (context_ == EGL_NO_CONTEXT)
        Throw("eglCreateContext");
    // As small as the probe's hidden window: the facts do not depend on its size.
    const EGLint size[] = {EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, size);
    if (surface_ == EGL_NO_SURFACE)
        Throw("eglCreatePbufferSurface");
    if (!eglMakeCurrent(display_, surface_, surface_, context_))
        Throw("eglMakeCurrent");
}

// Copes with an attempt stopped at any step: handles never made are skipped, and a second call
// returns at once.
void HeadlessContext::Close() noexcept {
    if (display_ == EGL_NO_DISPLAY)
        return;
    // Unbound first, because EGL puts off destroying a surface or context while it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE)
        eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT)
        eglDestroyContext(display_, context_);
    // The display is not terminated: EGL gives every user in the process the
    // same one for the platform, and the process's end frees it.
    eglReleaseThread();
    // Back to the initial values, so that the next attempt starts from nothing and the destructor
    // does not destroy twice.
    display_ = EGL_NO_DISPLAY;
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
}

GLFacts ProbeHeadlessFacts(const std::vector<Platform>& platforms, ProbeChannel* channel) {
    const FramebufferBits request = RequestedFramebuffer(kWindowFramebuffer);
    // On the heap so that it can be let go undestroyed at the end. If AssembleFacts throws, the
    // unique_ptr still closes it, with or without a channel.
    auto context = std::make_unique<HeadlessContext>(request, platforms);
    const EGLDisplay display = context->Display();
    FactsBinding binding;
    // Captures context and request by reference, so it may be called only while this function runs
    // and before context.release() below.
    binding.origin = [&] {
        FactsOrigin origin;
        origin.platform = context->Chosen();
        origin.surface = "pbuffer";
        origin.requested = request;
        origin.configId = context->ConfigId();
        // Asked of GL rather than the configuration, so the pbuffer's context must be current when
        // this is called.
        origin.doubleBuffered = QueryDoubleBuffered();
        return origin;
    };
    // The channel used here is the parameter, not the outer pointer of the same name, which may be
    // null.
    binding.identity = [display](GLFacts& facts, ProbeChannel& channel) {
        channel.Run(ProbePart::Devices, facts, [&] { facts.identity = EglIdentity(display); });
    };
    // binding.release stays empty: these makers put the pbuffer's context back after each of
    // theirs, so it need not end before they run.
    binding.core = EglCoreContexts(display);
    binding.es = EglEsContexts(display);
    GLFacts facts = AssembleFacts(binding, channel);
    // A probe process ends at once once it answered, as it is: its end frees
    // the context, and a driver that would fail in taking it down costs nothing.
    if (channel)
        static_cast<void>(context.release());
    return facts;
}
