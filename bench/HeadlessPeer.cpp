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
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

struct Limit {
    GLenum name;
    int count;
    bool isFloat;
    bool indexed;
    int program; // 0: glGet, 1: the ARB vertex program's, 2: the ARB fragment program's
    bool desktop;
    bool es;
};

// The limits table's queries (src/facts/LimitTable.cpp), written out when
// this is built.
const Limit kLimits[] = {
#include "PeerLimits.inc"
};

PFNGLGETSTRINGIPROC getStringi;
PFNGLGETINTEGER64VPROC getInteger64v;
PFNGLGETINTEGERI_VPROC getIntegeri;
PFNGLGETPROGRAMIVARBPROC getProgram;

void PrintLimits(bool desktop) {
    for (const Limit& limit : kLimits) {
        if (desktop ? !limit.desktop : !limit.es)
            continue;
        double values[16] = {};
        GLint64 integers[16] = {};
        if (limit.program != 0) {
            if (!desktop || !getProgram)
                continue;
            GLint value = 0;
            getProgram(limit.program == 1 ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB,
                       limit.name, &value);
            integers[0] = value;
        } else if (limit.isFloat) {
            GLfloat floats[16] = {};
            glGetFloatv(limit.name, floats);
            for (int i = 0; i < limit.count; ++i)
                values[i] = floats[i];
        } else if (limit.indexed) {
            for (int i = 0; i < limit.count; ++i) {
                GLint value = 0;
                getIntegeri(limit.name, GLuint(i), &value);
                integers[i] = value;
            }
        } else {
            getInteger64v(limit.name, integers);
        }
        if (glGetError() != GL_NO_ERROR)
            continue;
        std::printf("0x%04x", limit.name);
        for (int i = 0; i < limit.count; ++i)
            limit.isFloat ? std::printf(" %.17g", values[i])
                          : std::printf(" %lld", static_cast<long long>(integers[i]));
        std::printf("\n");
    }
}

// A list of enums whose length countName tells.
void PrintEnums(GLenum countName, GLenum listName) {
    GLint count = 0;
    glGetIntegerv(countName, &count);
    if (glGetError() != GL_NO_ERROR || count <= 0 || count > 4096)
        return;
    GLint values[4096];
    glGetIntegerv(listName, values);
    for (GLint i = 0; glGetError() == GL_NO_ERROR && i < count; ++i)
        std::printf(" 0x%04X", values[i]);
    std::printf("\n");
}

// The strings of an indexed list whose length countName tells.
void PrintStrings(GLenum countName, GLenum name) {
    GLint count = 0;
    glGetIntegerv(countName, &count);
    for (GLint i = 0; glGetError() == GL_NO_ERROR && i < count; ++i) {
        const GLubyte* text = getStringi(name, GLuint(i));
        std::printf("%s\n", text ? reinterpret_cast<const char*>(text) : "");
    }
}

bool Offers(const char* extension) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, GLuint(i))),
                        extension) == 0)
            return true;
    return false;
}

// What a context tells beyond the limits: compressed formats, the shading
// language versions, binary formats, SPIR-V extensions and the UUIDs.
void PrintBeyondLimits() {
    PrintEnums(GL_NUM_COMPRESSED_TEXTURE_FORMATS, GL_COMPRESSED_TEXTURE_FORMATS);
    PrintStrings(GL_NUM_SHADING_LANGUAGE_VERSIONS, GL_SHADING_LANGUAGE_VERSION);
    PrintEnums(GL_NUM_PROGRAM_BINARY_FORMATS, GL_PROGRAM_BINARY_FORMATS);
    PrintEnums(GL_NUM_SHADER_BINARY_FORMATS, GL_SHADER_BINARY_FORMATS);
    PrintStrings(GL_NUM_SPIR_V_EXTENSIONS, GL_SPIR_V_EXTENSIONS);
    const auto getUuid =
        reinterpret_cast<PFNGLGETUNSIGNEDBYTEVEXTPROC>(eglGetProcAddress("glGetUnsignedBytevEXT"));
    if (getUuid && Offers("GL_EXT_memory_object"))
        for (GLenum name : {GL_DEVICE_UUID_EXT, GL_DRIVER_UUID_EXT}) {
            GLubyte bytes[GL_UUID_SIZE_EXT] = {};
            getUuid(name, bytes);
            for (GLubyte byte : bytes)
                std::printf("%02x", byte);
            std::printf("\n");
        }
    while (glGetError() != GL_NO_ERROR) {
    }
}

// The memory GL_NVX_gpu_memory_info and GL_ATI_meminfo tell, where offered.
void PrintMemory() {
    const std::pair<const char*, std::vector<GLenum>> queries[] = {
        {"GL_NVX_gpu_memory_info", {0x9047, 0x9048, 0x9049, 0x904A, 0x904B}},
        {"GL_ATI_meminfo", {0x87FB, 0x87FC, 0x87FD}}};
    for (const auto& [extension, names] : queries) {
        if (!Offers(extension))
            continue;
        for (GLenum name : names) {
            GLint values[4] = {};
            glGetIntegerv(name, values);
            std::printf("0x%04x %d %d %d %d\n", name, values[0], values[1], values[2], values[3]);
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}

void PrintContext(bool desktop) {
    getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(eglGetProcAddress("glGetStringi"));
    getInteger64v = reinterpret_cast<PFNGLGETINTEGER64VPROC>(eglGetProcAddress("glGetInteger64v"));
    getIntegeri = reinterpret_cast<PFNGLGETINTEGERI_VPROC>(eglGetProcAddress("glGetIntegeri_v"));
    getProgram = reinterpret_cast<PFNGLGETPROGRAMIVARBPROC>(eglGetProcAddress("glGetProgramivARB"));
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        std::printf("%s\n", text ? text : "");
    }
    if (desktop)
        for (GLenum name : {GL_CONTEXT_FLAGS, GL_CONTEXT_PROFILE_MASK}) {
            GLint value = 0;
            glGetIntegerv(name, &value);
            std::printf("0x%04x %d\n", name, value);
        }
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        std::printf("%s\n", reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, GLuint(i))));
    while (glGetError() != GL_NO_ERROR) {
    }
    PrintLimits(desktop);
    PrintBeyondLimits();
}

// The surface's framebuffer as the program reports it: colour, depth,
// stencil, accumulation and auxiliary buffers, and double buffering.
void PrintFramebuffer() {
    for (GLenum name : {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS,
                        GL_STENCIL_BITS, GL_ACCUM_RED_BITS, GL_ACCUM_GREEN_BITS, GL_ACCUM_BLUE_BITS,
                        GL_ACCUM_ALPHA_BITS, GL_AUX_BUFFERS}) {
        GLint bits = 0;
        glGetIntegerv(name, &bits);
        std::printf("0x%04x %d\n", name, bits);
    }
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    std::printf("double buffered %d\n", doubleBuffered);
}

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
    PrintContext(desktop);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    return true;
}

// The driver's name a display tells (EGL_MESA_query_driver).
void PrintDriverName(EGLDisplay display) {
    const auto driverName = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(
        eglGetProcAddress("eglGetDisplayDriverName"));
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    const char* name = driverName && extensions && std::strstr(extensions, "EGL_MESA_query_driver")
                           ? driverName(display)
                           : nullptr;
    std::printf("driver %s\n", name ? name : "");
}

// A platform's display as the EGL layer asks it: initialised, its strings,
// its driver and each configuration's attributes.
void PrintPlatform(EGLenum platform, void* native) {
    const EGLDisplay display = eglGetPlatformDisplay(platform, native, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        std::printf("platform 0x%04x: not initialised (0x%04x)\n", platform, eglGetError());
        return;
    }
    std::printf("platform 0x%04x: %d.%d\n", platform, major, minor);
    for (EGLint name : {EGL_VENDOR, EGL_VERSION, EGL_CLIENT_APIS, EGL_EXTENSIONS}) {
        const char* text = eglQueryString(display, name);
        std::printf("%s\n", text ? text : "");
    }
    PrintDriverName(display);
    EGLint count = 0;
    eglGetConfigs(display, nullptr, 0, &count);
    EGLConfig configs[512];
    eglGetConfigs(display, configs, count < 512 ? count : 512, &count);
    const EGLint attributes[] = {
        EGL_CONFIG_ID,         EGL_BUFFER_SIZE,         EGL_LEVEL,
        EGL_RED_SIZE,          EGL_GREEN_SIZE,          EGL_BLUE_SIZE,
        EGL_ALPHA_SIZE,        EGL_DEPTH_SIZE,          EGL_STENCIL_SIZE,
        EGL_SAMPLES,           EGL_SAMPLE_BUFFERS,      EGL_NATIVE_VISUAL_ID,
        EGL_NATIVE_VISUAL_TYPE, EGL_CONFIG_CAVEAT,      EGL_BIND_TO_TEXTURE_RGB,
        EGL_BIND_TO_TEXTURE_RGBA, EGL_RENDERABLE_TYPE,  EGL_SURFACE_TYPE,
        EGL_COLOR_BUFFER_TYPE, EGL_COLOR_COMPONENT_TYPE_EXT, EGL_TRANSPARENT_TYPE,
        EGL_CONFORMANT};
    for (EGLint i = 0; i < count; ++i) {
        for (EGLint attribute : attributes) {
            EGLint value = 0;
            eglGetConfigAttrib(display, configs[i], attribute, &value);
            std::printf(" %d", value);
        }
        std::printf("\n");
    }
}

// Every EGL device: its extensions, its DRM render node and its driver, as a
// display on it tells (the one in use, or one initialised for it).
void PrintDevices(EGLDisplay inUse) {
    const auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    const auto queryString =
        reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    const auto queryDisplay = reinterpret_cast<PFNEGLQUERYDISPLAYATTRIBEXTPROC>(
        eglGetProcAddress("eglQueryDisplayAttribEXT"));
    EGLAttrib inUseDevice = 0;
    if (queryDisplay)
        queryDisplay(inUse, EGL_DEVICE_EXT, &inUseDevice);
    EGLDeviceEXT devices[16];
    EGLint count = 0;
    if (!queryDevices || !queryString || !queryDevices(16, devices, &count))
        return;
    for (EGLint i = 0; i < count; ++i) {
        const char* extensions = queryString(devices[i], EGL_EXTENSIONS);
        std::printf("device %s\n", extensions ? extensions : "");
        if (extensions && std::strstr(extensions, "EGL_EXT_device_drm_render_node")) {
            const char* node = queryString(devices[i], EGL_DRM_RENDER_NODE_FILE_EXT);
            std::printf("node %s\n", node ? node : "");
        }
        EGLDisplay display = inUse;
        if (reinterpret_cast<EGLDeviceEXT>(inUseDevice) != devices[i]) {
            display = eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
            if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
                continue;
        }
        PrintDriverName(display);
    }
}

void PrintEglLayer() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    std::printf("%s\n", client ? client : "");
    PrintPlatform(EGL_PLATFORM_GBM_KHR, EGL_DEFAULT_DISPLAY);
    PrintPlatform(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    const auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (queryDevices && queryDevices(8, devices, &count) && count > 0)
        PrintPlatform(EGL_PLATFORM_DEVICE_EXT, devices[0]);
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
    PrintContext(true);
    PrintFramebuffer();
    PrintMemory();
    PrintDriverName(display);
    PrintDevices(display);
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
    PrintEglLayer();
    std::fflush(stdout);
    return 0;
}
