// The same work as talmiro --json without a display, as a plain program
// would do it: Mesa's surfaceless EGL display, a compatibility context on a
// small pbuffer, the newest core profile (4.6 asked first) and an OpenGL ES
// 3.2 context without a surface; the strings, the extension lists, the
// limits (the limits table's queries, the ARB assembly programs' among them)
// and what lies beyond them (compressed formats, shading-language versions,
// binary formats, SPIR-V extensions, UUIDs) of each, the memory a driver
// tells, the pbuffer's framebuffer and the driver's name, printed; every EGL
// device with its extensions, render node and driver; then the EGL layer as
// eglinfo asks it: the client extensions and, on each platform (gbm,
// surfaceless, the first device), the display's strings, its driver and
// every configuration's attributes. Nothing of the program's own code, no
// Qt: the yardstick of bench/facts_paths.py.
#include "PeerQueries.h"

#include <EGL/eglext.h>
#include <GL/gl.h>
#include <cstdio>

namespace {

bool Surfaceless(EGLDisplay display, EGLenum api, EGLint renderable, const EGLint* attributes,
                 bool desktop) {
    eglBindAPI(api);
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                             EGL_NONE};
    EGLConfig config;
    EGLint found = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found < 1)
        return false;
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return false;
    PrintContext(stdout, desktop, eglGetProcAddress);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    return true;
}

} // namespace

int main() {
    const EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (!eglInitialize(display, nullptr, nullptr))
        return 1;
    eglBindAPI(EGL_OPENGL_API);
    // The closest configuration to RGBA 8/8/8/8 with depth 32, from the full list.
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_NONE};
    EGLConfig configs[256];
    EGLint count = 0;
    eglChooseConfig(display, wanted, configs, 256, &count);
    EGLConfig chosen = count > 0 ? configs[0] : nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLint red = 0, alpha = 0, depth = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha);
        eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &depth);
        if (red == 8 && alpha == 8 && depth == 32) {
            chosen = configs[i];
            break;
        }
    }
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    const EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, compatibility);
    const EGLint size[] = {EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_NONE};
    const EGLSurface surface = eglCreatePbufferSurface(display, chosen, size);
    if (!eglMakeCurrent(display, surface, surface, context))
        return 1;
    PrintContext(stdout, true, eglGetProcAddress);
    PrintFramebuffer(stdout);
    PrintMemory(stdout, eglGetProcAddress);
    PrintDriverName(stdout, display);
    PrintDevices(stdout, display);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION,
                           4,
                           EGL_CONTEXT_MINOR_VERSION,
                           5,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                           EGL_NONE};
    // The newest core profile there is: 4.6 asked first, as nothing tells
    // the highest version without a context.
    const EGLint core46[] = {EGL_CONTEXT_MAJOR_VERSION,
                             4,
                             EGL_CONTEXT_MINOR_VERSION,
                             6,
                             EGL_CONTEXT_OPENGL_PROFILE_MASK,
                             EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                             EGL_NONE};
    if (!Surfaceless(display, EGL_OPENGL_API, EGL_OPENGL_BIT, core46, true))
        Surfaceless(display, EGL_OPENGL_API, EGL_OPENGL_BIT, core, true);
    const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2, EGL_NONE};
    Surfaceless(display, EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, es, false);
    PrintEglLayer(stdout, nullptr);
    std::fflush(stdout);
    return 0;
}
