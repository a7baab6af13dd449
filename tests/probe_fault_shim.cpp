// Preloaded by the process tests (LD_PRELOAD) to make the driver fail where
// they need it. TALMIRO_FAULT is "how:where": where is the kind of context
// eglCreateContext and GLX's glXCreateContextAttribsARB make ("core", "es",
// "compatibility"), "renderer_query" (GLX_MESA_query_renderer) or
// "initialize" (eglInitialize), or a tear-down: "release_KIND" (eglMakeCurrent
// or glXMakeCurrent / glXMakeContextCurrent releasing a context of KIND),
// "destroy_KIND" (eglDestroyContext, glXDestroyContext), "release" and
// "destroy" (of any context) or "terminate" (eglTerminate); every other call
// goes on as usual. how:
// crash (SIGSEGV), hang, exit (status 7, as a driver's exit() does),
// garbage (bytes that are no report on the probe's pipe), oversized (a
// frame longer than any report), short (half a frame, then the process
// ends), closed (every descriptor closed), helper (a child that lives on,
// holding the pipes, as a driver's helper process does), helper_crash (such
// a child, then a crash) and chatter_crash (lines on stderr, more than a pipe
// holds and the last one cut short, then a crash), stop (the probe process
// stops itself, SIGSTOP, the first time, and goes on once continued),
// crash_then_refuse (a crash, and in every probe process started after it
// eglInitialize fails; TALMIRO_FAULT_MARK names the file that marks the
// crash). With "fork", no process can be forked (EAGAIN, as at the user's
// process limit).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The write end of the probe process's pipe to its supervisor: the one
// pipe open for writing that is not standard output or error (or a copy).
int ReportPipe() {
    struct stat output {}, error {};
    fstat(STDOUT_FILENO, &output);
    fstat(STDERR_FILENO, &error);
    for (int fd = 3; fd < 1024; ++fd) {
        struct stat status {};
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_WRONLY && fstat(fd, &status) == 0 &&
            S_ISFIFO(status.st_mode) && status.st_ino != output.st_ino &&
            status.st_ino != error.st_ino)
            return fd;
    }
    return -1;
}

void Send(const void* bytes, size_t size) {
    if (write(ReportPipe(), bytes, size) < 0)
        raise(SIGABRT);
}

// A child that outlives the call, holding what the probe process holds.
void StartHelper() {
    using Fork = pid_t (*)();
    if (reinterpret_cast<Fork>(dlsym(RTLD_NEXT, "fork"))() == 0)
        for (;;)
            pause();
}

// The kind each context was made as, for the calls that take it down.
struct MadeContext {
    const void* context;
    const char* kind;
};
MadeContext made[256];
int madeCount = 0;

void Remember(const void* context, const char* kind) {
    if (context && madeCount < 256)
        made[madeCount++] = {context, kind};
}

const char* KindOf(const void* context) {
    for (int i = madeCount - 1; i >= 0; --i)
        if (made[i].context == context)
            return made[i].kind;
    return "other";
}

bool Is(const char* fault, const char* how) {
    return std::strncmp(fault, how, std::strlen(how)) == 0 && fault[std::strlen(how)] == ':';
}

void FailAsNamed(const char* kind);

// Fails as TALMIRO_FAULT says where it names what (release, destroy) of a
// context of kind, or what alone (of any context).
void FailTakingDown(const char* what, const void* context) {
    char named[64];
    snprintf(named, sizeof named, "%s_%s", what, KindOf(context));
    FailAsNamed(named);
    FailAsNamed(what);
}

// Fails as TALMIRO_FAULT says where it names kind.
void FailAsNamed(const char* kind) {
    const char* fault = std::getenv("TALMIRO_FAULT");
    const char* named = fault ? std::strchr(fault, ':') : nullptr;
    if (!named || std::strcmp(named + 1, kind) != 0)
        return;
    if (Is(fault, "crash"))
        raise(SIGSEGV);
    if (Is(fault, "exit"))
        exit(7);
    if (Is(fault, "stop")) {
        static bool stopped = false;
        if (!std::exchange(stopped, true))
            raise(SIGSTOP);
        return;
    }
    if (Is(fault, "garbage")) {
        const char garbage[] = "\xff\xfe this is no report \x01\x02";
        Send(garbage, sizeof garbage);
        return;
    }
    if (Is(fault, "oversized")) {
        const unsigned char header[] = {2, 0, 0xff, 0xff, 0xff, 0x7f};
        Send(header, sizeof header);
        return;
    }
    if (Is(fault, "short")) {
        const unsigned char half[] = {2, 0, 100, 0, 0, 0, 'h', 'a', 'l', 'f'};
        Send(half, sizeof half);
        _exit(0);
    }
    if (Is(fault, "closed")) {
        for (int fd = 0; fd < 1024; ++fd)
            close(fd);
        return;
    }
    if (Is(fault, "helper")) {
        StartHelper();
        return;
    }
    if (Is(fault, "chatter_crash")) {
        // More than a pipe holds, the last line cut short, as a driver's
        // warnings when it dies mid-line.
        char line[64];
        for (int i = 0; i < 8192; ++i) {
            const int length = snprintf(line, sizeof line, "driver: warning %d of many\n", i);
            if (write(STDERR_FILENO, line, size_t(length)) < 0)
                raise(SIGABRT);
        }
        const char cut[] = "driver: a line cut sh";
        if (write(STDERR_FILENO, cut, sizeof cut - 1) < 0)
            raise(SIGABRT);
        raise(SIGSEGV);
    }
    if (Is(fault, "crash_then_refuse")) {
        if (const char* mark = std::getenv("TALMIRO_FAULT_MARK"))
            close(open(mark, O_WRONLY | O_CREAT, 0600));
        raise(SIGSEGV);
    }
    if (Is(fault, "helper_crash")) {
        StartHelper();
        raise(SIGSEGV);
    }
    for (;;)
        pause();
}

using ProcAddress = void (*(*)(const GLubyte*))();

// RTLD_NEXT finds the definition behind this library's own. Calling glXGetProcAddressARB directly
// would lead back to the replacement below and recurse without end.
ProcAddress RealGlxProcAddress() {
    return reinterpret_cast<ProcAddress>(dlsym(RTLD_NEXT, "glXGetProcAddressARB"));
}

GLXContext CreateGlxContext(Display* display, GLXFBConfig config, GLXContext share, Bool direct,
                            const int* attributes) {
    FailAsNamed(GlxContextKind(attributes));
    const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        RealGlxProcAddress()(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    const GLXContext context = create(display, config, share, direct, attributes);
    Remember(context, GlxContextKind(attributes));
    return context;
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
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "eglCreateContext"));
    const EGLContext context = create(display, config, share, attributes);
    Remember(context, ContextKind(attributes));
    return context;
}

extern "C" EGLBoolean eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read,
                                     EGLContext context) {
    if (context == EGL_NO_CONTEXT)
        FailTakingDown("release", eglGetCurrentContext());
    using MakeCurrent = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLSurface, EGLContext);
    return reinterpret_cast<MakeCurrent>(dlsym(RTLD_NEXT, "eglMakeCurrent"))(display, draw, read,
                                                                             context);
}

extern "C" EGLBoolean eglDestroyContext(EGLDisplay display, EGLContext context) {
    FailTakingDown("destroy", context);
    using Destroy = EGLBoolean (*)(EGLDisplay, EGLContext);
    return reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "eglDestroyContext"))(display, context);
}

extern "C" EGLBoolean eglTerminate(EGLDisplay display) {
    FailAsNamed("terminate");
    using Terminate = EGLBoolean (*)(EGLDisplay);
    return reinterpret_cast<Terminate>(dlsym(RTLD_NEXT, "eglTerminate"))(display);
}

namespace {

GLXContext CurrentGlxContext() {
    using Current = GLXContext (*)();
    return reinterpret_cast<Current>(dlsym(RTLD_NEXT, "glXGetCurrentContext"))();
}

} // namespace

extern "C" Bool glXMakeCurrent(Display* display, GLXDrawable drawable, GLXContext context) {
    if (!context)
        FailTakingDown("release", CurrentGlxContext());
    using MakeCurrent = Bool (*)(Display*, GLXDrawable, GLXContext);
    return reinterpret_cast<MakeCurrent>(dlsym(RTLD_NEXT, "glXMakeCurrent"))(display, drawable,
                                                                             context);
}

extern "C" Bool glXMakeContextCurrent(Display* display, GLXDrawable draw, GLXDrawable read,
                                      GLXContext context) {
    if (!context)
        FailTakingDown("release", CurrentGlxContext());
    using MakeCurrent = Bool (*)(Display*, GLXDrawable, GLXDrawable, GLXContext);
    return reinterpret_cast<MakeCurrent>(dlsym(RTLD_NEXT, "glXMakeContextCurrent"))(display, draw,
                                                                                    read, context);
}

extern "C" void glXDestroyContext(Display* display, GLXContext context) {
    FailTakingDown("destroy", context);
    using Destroy = void (*)(Display*, GLXContext);
    reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "glXDestroyContext"))(display, context);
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

namespace {

// Whether an earlier probe process crashed as crash_then_refuse makes it.
bool CrashedBefore() {
    const char* fault = std::getenv("TALMIRO_FAULT");
    const char* mark = std::getenv("TALMIRO_FAULT_MARK");
    return fault && mark && Is(fault, "crash_then_refuse") && access(mark, F_OK) == 0;
}

} // namespace

extern "C" EGLBoolean eglInitialize(EGLDisplay display, EGLint* major, EGLint* minor) {
    FailAsNamed("initialize");
    if (CrashedBefore())
        return EGL_FALSE;
    using Initialize = EGLBoolean (*)(EGLDisplay, EGLint*, EGLint*);
    return reinterpret_cast<Initialize>(dlsym(RTLD_NEXT, "eglInitialize"))(display, major, minor);
}
