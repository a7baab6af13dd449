/*
 * Reads facts from the current OpenGL context and from EGL displays and devices, and writes them
 * to a stream as plain text. The GL functions run get queries, so a context must be current before
 * they are called; the entry points they need are found through the caller's lookup. What ties
 * these queries together is the context's error state: glGetError tells which query the context
 * refused, and leftovers are drained before a later query could be blamed for them. The EGL
 * functions need no current context: they take a display or open one by platform or device, and
 * leave it initialised.
 */
#include "PeerQueries.h"

#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The fields stand in the order in which PeerLimits.cpp prints a row, since the rows initialise
// this struct by position: a field moved here must move there too. A row {name, 2, true, false, 0,
// true, false} is read as two floats with glGetFloatv on desktop and passed over on OpenGL ES.
struct Limit {
    GLenum name;
    // How many values the query returns, at most 16: PrintLimits reads them into arrays of that
    // size.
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

// The entry points beyond OpenGL 1.1 that the queries use, of the current context.
struct GlEntries {
    // An entry point the lookup does not find is null. getProgram and getUuid come from
    // extensions, so they are tested before they are called.
    explicit GlEntries(GlLookup lookup)
        : getStringi(reinterpret_cast<PFNGLGETSTRINGIPROC>(lookup("glGetStringi"))),
          getInteger64v(reinterpret_cast<PFNGLGETINTEGER64VPROC>(lookup("glGetInteger64v"))),
          getIntegeri(reinterpret_cast<PFNGLGETINTEGERI_VPROC>(lookup("glGetIntegeri_v"))),
          getProgram(reinterpret_cast<PFNGLGETPROGRAMIVARBPROC>(lookup("glGetProgramivARB"))),
          getUuid(reinterpret_cast<PFNGLGETUNSIGNEDBYTEVEXTPROC>(lookup("glGetUnsignedBytevEXT"))) {
    }

    PFNGLGETSTRINGIPROC getStringi;
    PFNGLGETINTEGER64VPROC getInteger64v;
    PFNGLGETINTEGERI_VPROC getIntegeri;
    PFNGLGETPROGRAMIVARBPROC getProgram;
    PFNGLGETUNSIGNEDBYTEVEXTPROC getUuid;
};

// Prints one line for each row the context answers, the enum first and its values after. The error
// state must be clean on entry, or the first row asked would be dropped for an error it did not
// cause.
void PrintLimits(FILE* out, bool desktop, const GlEntries& gl) {
    for (const Limit& limit : kLimits) {
        if (desktop ? !limit.desktop : !limit.es)
            continue;
        double values[16] = {};
        GLint64 integers[16] = {};
        // Tested before the other kinds, as these names are only understood by glGetProgramivARB
        // with the program's target, and not by the plain glGet calls.
        if (limit.program != 0) {
            if (!desktop || !gl.getProgram)
                continue;
            GLint value = 0;
            gl.getProgram(limit.program == 1 ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB,
                          limit.name, &value);
            integers[0] = value;
        } else if (limit.isFloat) {
            GLfloat floats[16] = {};
            glGetFloatv(limit.name, floats);
            for (int i = 0; i < limit.count; ++i)
                values[i] = floats[i];
        } else if (limit.indexed) {
            // An indexed limit has one value per index, so a count of 3 takes three calls, with
            // index 0, 1 and 2.
            for (int i = 0; i < limit.count; ++i) {
                GLint value = 0;
                gl.getIntegeri(limit.name, GLuint(i), &value);
                integers[i] = value;
            }
        } else {
            // Read as 64 bits because some limits, such as the largest buffer block sizes, can
            // exceed what a GLint holds.
            gl.getInteger64v(limit.name, integers);
        }
        // One check covers whichever query ran above and also clears its error, so a refused row
        // leaves no line and does not affect the next one.
        if (glGetError() != GL_NO_ERROR)
            continue;
        std::fprintf(out, "0x%04x", limit.name);
        // 17 significant digits show the float's exact value closely enough to tell neighbours
        // apart: 0.1f comes out as 0.10000000149011612, while 0.125f stays 0.125.
        for (int i = 0; i < limit.count; ++i)
            limit.isFloat ? std::fprintf(out, " %.17g", values[i])
                          : std::fprintf(out, " %lld", static_cast<long long>(integers[i]));
        std::fprintf(out, "\n");
    }
}

// A list of enums whose length countName tells.
void PrintEnums(FILE* out, GLenum countName, GLenum listName) {
    GLint count = 0;
    glGetIntegerv(countName, &count);
    // Nothing is printed, not even an empty line, where the count is refused, is zero or would not
    // fit the array below.
    if (glGetError() != GL_NO_ERROR || count <= 0 || count > 4096)
        return;
    GLint values[4096];
    glGetIntegerv(listName, values);
    // The first pass tests the list query just made; if it failed, only the line's end is printed.
    for (GLint i = 0; glGetError() == GL_NO_ERROR && i < count; ++i)
        std::fprintf(out, " 0x%04X", values[i]);
    std::fprintf(out, "\n");
}

// The strings of an indexed list whose length countName tells.
void PrintStrings(FILE* out, GLenum countName, GLenum name, const GlEntries& gl) {
    GLint count = 0;
    glGetIntegerv(countName, &count);
    // The first pass tests the count query and later ones the string read before. glGetError
    // stands first in the condition so that a refused count is cleared even though it leaves count
    // at 0.
    for (GLint i = 0; glGetError() == GL_NO_ERROR && i < count; ++i) {
        const GLubyte* text = gl.getStringi(name, GLuint(i));
        std::fprintf(out, "%s\n", text ? reinterpret_cast<const char*>(text) : "");
    }
}

// Goes through the indexed list, which core profiles have too, and compares whole names, so that
// an extension whose name merely begins with the one sought does not match.
bool Offers(const char* extension, const GlEntries& gl) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(gl.getStringi(GL_EXTENSIONS, GLuint(i))),
                        extension) == 0)
            return true;
    return false;
}

void PrintBeyondLimits(FILE* out, const GlEntries& gl) {
    PrintEnums(out, GL_NUM_COMPRESSED_TEXTURE_FORMATS, GL_COMPRESSED_TEXTURE_FORMATS);
    PrintStrings(out, GL_NUM_SHADING_LANGUAGE_VERSIONS, GL_SHADING_LANGUAGE_VERSION, gl);
    PrintEnums(out, GL_NUM_PROGRAM_BINARY_FORMATS, GL_PROGRAM_BINARY_FORMATS);
    PrintEnums(out, GL_NUM_SHADER_BINARY_FORMATS, GL_SHADER_BINARY_FORMATS);
    PrintStrings(out, GL_NUM_SPIR_V_EXTENSIONS, GL_SPIR_V_EXTENSIONS, gl);
    // A lookup may return a pointer for a function the context does not support, so the extension
    // must be listed as well.
    if (gl.getUuid && Offers("GL_EXT_memory_object", gl))
        for (GLenum name : {GL_DEVICE_UUID_EXT, GL_DRIVER_UUID_EXT}) {
            GLubyte bytes[GL_UUID_SIZE_EXT] = {};
            gl.getUuid(name, bytes);
            // The 16 bytes become 32 hexadecimal digits without separators.
            for (GLubyte byte : bytes)
                std::fprintf(out, "%02x", byte);
            std::fprintf(out, "\n");
        }
    while (glGetError() != GL_NO_ERROR) {
    }
}

// A platform's display as the EGL layer asks it: initialised, its strings,
// its driver and each configuration's attributes.
void PrintPlatform(FILE* out, EGLenum platform, void* native) {
    // EGL returns the same display for the same platform and native display, and initialising it
    // again only tells its version, so a display the caller already uses can be asked here.
    const EGLDisplay display = eglGetPlatformDisplay(platform, native, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        std::fprintf(out, "platform 0x%04x: not initialised (0x%04x)\n", platform, eglGetError());
        return;
    }
    std::fprintf(out, "platform 0x%04x: %d.%d\n", platform, major, minor);
    for (EGLint name : {EGL_VENDOR, EGL_VERSION, EGL_CLIENT_APIS, EGL_EXTENSIONS}) {
        const char* text = eglQueryString(display, name);
        std::fprintf(out, "%s\n", text ? text : "");
    }
    PrintDriverName(out, display);
    EGLint count = 0;
    // The first call only tells the number. The second fills at most 512 entries and sets count to
    // the number written, which keeps the loop below inside the array: of 700 configurations, 512
    // are read and "512 configs" is printed.
    eglGetConfigs(display, nullptr, 0, &count);
    EGLConfig configs[512];
    eglGetConfigs(display, configs, count < 512 ? count : 512, &count);
    // The order here is the order of the columns in each printed row.
    const EGLint attributes[] = {EGL_CONFIG_ID,
                                 EGL_BUFFER_SIZE,
                                 EGL_LEVEL,
                                 EGL_RED_SIZE,
                                 EGL_GREEN_SIZE,
                                 EGL_BLUE_SIZE,
                                 EGL_ALPHA_SIZE,
                                 EGL_DEPTH_SIZE,
                                 EGL_STENCIL_SIZE,
                                 EGL_SAMPLES,
                                 EGL_SAMPLE_BUFFERS,
                                 EGL_NATIVE_VISUAL_ID,
                                 EGL_NATIVE_VISUAL_TYPE,
                                 EGL_CONFIG_CAVEAT,
                                 EGL_BIND_TO_TEXTURE_RGB,
                                 EGL_BIND_TO_TEXTURE_RGBA,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_SURFACE_TYPE,
                                 EGL_COLOR_BUFFER_TYPE,
                                 EGL_COLOR_COMPONENT_TYPE_EXT,
                                 EGL_TRANSPARENT_TYPE,
                                 EGL_CONFORMANT};
    std::fprintf(out, "%d configs\n", count);
    for (EGLint i = 0; i < count; ++i) {
        for (EGLint attribute : attributes) {
            // An attribute the display refuses stays 0, so that every row keeps the same number of
            // columns.
            EGLint value = 0;
            eglGetConfigAttrib(display, configs[i], attribute, &value);
            std::fprintf(out, " %d", value);
        }
        std::fprintf(out, "\n");
    }
}

} // namespace

void PrintContext(FILE* out, bool desktop, GlLookup lookup) {
    const GlEntries gl(lookup);
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        std::fprintf(out, "%s\n", text ? text : "");
    }
    // The profile mask is a desktop query. Where a context does not know one of the two names, its
    // value stays 0 and the error is left for the drain below.
    if (desktop)
        for (GLenum name : {GL_CONTEXT_FLAGS, GL_CONTEXT_PROFILE_MASK}) {
            GLint value = 0;
            glGetIntegerv(name, &value);
            std::fprintf(out, "0x%04x %d\n", name, value);
        }
    // The extensions are read by index because a core profile refuses the single string of
    // glGetString(GL_EXTENSIONS).
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        std::fprintf(out, "%s\n",
                     reinterpret_cast<const char*>(gl.getStringi(GL_EXTENSIONS, GLuint(i))));
    // Each call returns and clears one error, hence the loop. It must run before PrintLimits,
    // which takes any pending error for its own query's.
    while (glGetError() != GL_NO_ERROR) {
    }
    PrintLimits(out, desktop, gl);
    PrintBeyondLimits(out, gl);
}

void PrintMemory(FILE* out, GlLookup lookup) {
    const GlEntries gl(lookup);
    const std::pair<const char*, std::vector<GLenum>> queries[] = {
        {"GL_NVX_gpu_memory_info", {0x9047, 0x9048, 0x9049, 0x904A, 0x904B}},
        {"GL_ATI_meminfo", {0x87FB, 0x87FC, 0x87FD}}};
    for (const auto& [extension, names] : queries) {
        // Without this check a driver lacking the extension would give lines of zeros that look
        // like answers.
        if (!Offers(extension, gl))
            continue;
        for (GLenum name : names) {
            // Room for four integers, as GL_ATI_meminfo queries return four; a query that returns
            // fewer leaves the zeros.
            GLint values[4] = {};
            glGetIntegerv(name, values);
            std::fprintf(out, "0x%04x %d %d %d %d\n", name, values[0], values[1], values[2],
                         values[3]);
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Most of these names are gone from core profiles, so the peers call this while their
// compatibility context is current.
void PrintFramebuffer(FILE* out) {
    for (GLenum name : {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS,
                        GL_STENCIL_BITS, GL_ACCUM_RED_BITS, GL_ACCUM_GREEN_BITS, GL_ACCUM_BLUE_BITS,
                        GL_ACCUM_ALPHA_BITS, GL_AUX_BUFFERS}) {
        GLint bits = 0;
        glGetIntegerv(name, &bits);
        std::fprintf(out, "0x%04x %d\n", name, bits);
    }
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    std::fprintf(out, "double buffered %d\n", doubleBuffered);
}

void PrintDriverName(FILE* out, EGLDisplay display) {
    const auto driverName = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(
        eglGetProcAddress("eglGetDisplayDriverName"));
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // The function is called only where it was found and the display lists its extension. A
    // display that is not initialised has no extension string, which gives a "driver" line without
    // a name.
    const char* name = driverName && extensions && std::strstr(extensions, "EGL_MESA_query_driver")
                           ? driverName(display)
                           : nullptr;
    std::fprintf(out, "driver %s\n", name ? name : "");
}

void PrintDevices(FILE* out, EGLDisplay inUse) {
    const auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    const auto queryString = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(
        eglGetProcAddress("eglQueryDeviceStringEXT"));
    const auto queryDisplay = reinterpret_cast<PFNEGLQUERYDISPLAYATTRIBEXTPROC>(
        eglGetProcAddress("eglQueryDisplayAttribEXT"));
    // Stays 0 where the device cannot be asked; then no device matches it and each gets a display
    // of its own.
    EGLAttrib inUseDevice = 0;
    if (queryDisplay && inUse != EGL_NO_DISPLAY)
        queryDisplay(inUse, EGL_DEVICE_EXT, &inUseDevice);
    EGLDeviceEXT devices[16];
    EGLint count = 0;
    if (!queryDevices || !queryString || !queryDevices(16, devices, &count))
        return;
    for (EGLint i = 0; i < count; ++i) {
        const char* extensions = queryString(devices[i], EGL_EXTENSIONS);
        std::fprintf(out, "device %s\n", extensions ? extensions : "");
        if (extensions && std::strstr(extensions, "EGL_EXT_device_drm_render_node")) {
            const char* node = queryString(devices[i], EGL_DRM_RENDER_NODE_FILE_EXT);
            std::fprintf(out, "node %s\n", node ? node : "");
        }
        EGLDisplay display = inUse;
        // The display in use already answers for its own device, so only the other devices need
        // one opened.
        if (inUse == EGL_NO_DISPLAY || reinterpret_cast<EGLDeviceEXT>(inUseDevice) != devices[i]) {
            display = eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
            // A device whose display does not start keeps the lines printed above but has no
            // driver line.
            if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
                continue;
        }
        PrintDriverName(out, display);
    }
}

void PrintEglLayer(FILE* out, void* x11Display) {
    // Asked without a display, EGL returns the client extensions, those that belong to no display;
    // null from an EGL without them becomes an empty line.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    std::fprintf(out, "%s\n", client ? client : "");
    if (x11Display)
        PrintPlatform(out, EGL_PLATFORM_X11_KHR, x11Display);
    PrintPlatform(out, EGL_PLATFORM_GBM_KHR, EGL_DEFAULT_DISPLAY);
    PrintPlatform(out, EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    const auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    // Only the first device is asked here; without the entry point or a device the platform is
    // left out silently.
    if (queryDevices && queryDevices(8, devices, &count) && count > 0)
        PrintPlatform(out, EGL_PLATFORM_DEVICE_EXT, devices[0]);
}
