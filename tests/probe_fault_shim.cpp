// Preloaded by the process tests (LD_PRELOAD) to make the driver fail where
// they need it: eglCreateContext and GLX's glXCreateContextAttribsARB crash
// (SIGSEGV) or never return for the kind of context TALMIRO_FAULT names
// ("crash:core", "hang:es", "crash:compatibility"), and make every other
// context as usual; "crash:renderer_query" makes GLX_MESA_query_renderer
// crash; with "fork", no process can be forked (EAGAIN, as at the user's
// process limit).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

const char* ContextKind(const EGLint* attributes) {
    // eglCreateContext makes a context for the API currently bound, so this settles the kind
    // before the attributes are read.
    if (eglQueryAPI() == EGL_OPENGL_ES_API)
        return "es";
    EGLint profile = 0;
    // The list holds name and value pairs up to EGL_NONE, hence the step of two. A null list
    // counts as empty and leaves the profile at 0, which ends as "other".
    for (const EGLint* a = attributes; a && *a != EGL_NONE; a += 2)
        if (a[0] == EGL_CONTEXT_OPENGL_PROFILE_MASK)
            profile = a[1];
    // Core is tested first, so a mask with both bits set counts as core.
    if (profile & EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT)
        return "core";
    if (profile & EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT)
        return "compatibility";
    return "other";
}

const char* GlxContextKind(const int* attributes) {
    // Without a profile mask in the list the kind is "compatibility", where ContextKind would say
    // "other".
    int profile = GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
    for (const int* a = attributes; a && *a != None; a += 2)
        if (a[0] == GLX_CONTEXT_PROFILE_MASK_ARB)
            profile = a[1];
    if (profile & GLX_CONTEXT_CORE_PROFILE_BIT_ARB)
        return "core";
    if (profile & GLX_CONTEXT_ES2_PROFILE_BIT_EXT)
        return "es";
    return "compatibility";
}

// Crashes or hangs where TALMIRO_FAULT names kind.
void FailAsNamed(const char* kind) {
    // The part behind the colon must equal kind exactly: "crash:core" fails only for "core". A
    // value without a colon, such as "fork", returns here and is dealt with in fork below.
    const char* fault = std::getenv("TALMIRO_FAULT");
    const char* named = fault ? std::strchr(fault, ':') : nullptr;
    if (!named || std::strcmp(named + 1, kind) != 0)
        return;
    if (std::strncmp(fault, "crash:", 6) == 0)
        raise(SIGSEGV);
    // Reached for a matching name with any prefix but "crash:". pause returns once a signal
    // handler has run, so the loop is needed to keep hanging.
    for (;;)
        pause();
}

using ProcAddress = void (*(*)(const GLubyte*))();

// RTLD_NEXT finds the definition behind this library's own. Calling glXGetProcAddressARB directly
// would lead back to the replacement below and recurse without end.
ProcAddress RealGlxProcAddress() {
    return reinterpret_cast<ProcAddress>(dlsym(RTLD_NEXT, "glXGetProcAddressARB"));
}

// The fault comes before the driver is asked for anything; for other kinds the arguments and the
// result pass through unchanged.
GLXContext CreateGlxContext(Display* display, GLXFBConfig config, GLXContext share, Bool direct,
                            const int* attributes) {
    FailAsNamed(GlxContextKind(attributes));
    const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        RealGlxProcAddress()(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    return create(display, config, share, direct, attributes);
}

Bool QueryRendererInteger(int attribute, unsigned int* value) {
    FailAsNamed("renderer_query");
    const auto query =
        reinterpret_cast<PFNGLXQUERYCURRENTRENDERERINTEGERMESAPROC>(RealGlxProcAddress()(
            reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
    return query(attribute, value);
}

} // namespace

// The exported, unmangled name makes the dynamic linker choose this function over the real one.
// Callers get the two GLX extension functions by name from here, so swapping the returned pointers
// is enough to intercept them. They cast the pointer back to the real type, so the signatures of
// both replacements must match the extensions'.
extern "C" void (*glXGetProcAddressARB(const GLubyte* name))() {
    const char* wanted = reinterpret_cast<const char*>(name);
    if (std::strcmp(wanted, "glXCreateContextAttribsARB") == 0)
        return reinterpret_cast<void (*)()>(&CreateGlxContext);
    if (std::strcmp(wanted, "glXQueryCurrentRendererIntegerMESA") == 0)
        return reinterpret_cast<void (*)()>(&QueryRendererInteger);
    return RealGlxProcAddress()(name);
}

extern "C" EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share,
                                       const EGLint* attributes) {
    FailAsNamed(ContextKind(attributes));
    using Create = EGLContext (*)(EGLDisplay, EGLConfig, EGLContext, const EGLint*);
    // Looked up past this library, since the plain name would call this function again.
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "eglCreateContext"));
    return create(display, config, share, attributes);
}

// Fails the way the real call does, with -1 and errno set, and creates no child. The value must be
// exactly "fork"; otherwise the real fork runs.
extern "C" pid_t fork() {
    const char* fault = std::getenv("TALMIRO_FAULT");
    if (fault && std::strcmp(fault, "fork") == 0) {
        errno = EAGAIN;
        return -1;
    }
    using Fork = pid_t (*)();
    return reinterpret_cast<Fork>(dlsym(RTLD_NEXT, "fork"))();
}
