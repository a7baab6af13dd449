// Preloaded by the process tests (LD_PRELOAD) to make the driver fail where
// they need it: eglCreateContext crashes (SIGSEGV) or never returns for the
// kind of context TALMIRO_FAULT names ("crash:core", "hang:es",
// "crash:compatibility"), and makes every other context as usual; with
// "fork", no process can be forked (EAGAIN, as at the user's process limit).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

const char* ContextKind(const EGLint* attributes) {
    if (eglQueryAPI() == EGL_OPENGL_ES_API)
        return "es";
    EGLint profile = 0;
    for (const EGLint* a = attributes; a && *a != EGL_NONE; a += 2)
        if (a[0] == EGL_CONTEXT_OPENGL_PROFILE_MASK)
            profile = a[1];
    if (profile & EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT)
        return "core";
    if (profile & EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT)
        return "compatibility";
    return "other";
}

} // namespace

extern "C" EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share,
                                       const EGLint* attributes) {
    const char* fault = std::getenv("TALMIRO_FAULT");
    const char* kind = fault ? std::strchr(fault, ':') : nullptr;
    if (kind && std::strcmp(kind + 1, ContextKind(attributes)) == 0) {
        if (std::strncmp(fault, "crash:", 6) == 0)
            raise(SIGSEGV);
        for (;;)
            pause();
    }
    using Create = EGLContext (*)(EGLDisplay, EGLConfig, EGLContext, const EGLint*);
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "eglCreateContext"));
    return create(display, config, share, attributes);
}

extern "C" pid_t fork() {
    const char* fault = std::getenv("TALMIRO_FAULT");
    if (fault && std::strcmp(fault, "fork") == 0) {
        errno = EAGAIN;
        return -1;
    }
    using Fork = pid_t (*)();
    return reinterpret_cast<Fork>(dlsym(RTLD_NEXT, "fork"))();
}
