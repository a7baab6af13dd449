// The same work as talmiro --json without a display, as a plain program
// would do it: Mesa's surfaceless EGL display, a compatibility context on a
// small pbuffer, a core 4.5 and an OpenGL ES 3.2 context without a surface;
// the strings, the extension lists and the limits of each, and the pbuffer's
// framebuffer, printed; then the EGL layer as eglinfo asks it: the client
// extensions and, on each platform (gbm, surfaceless, the first device), the
// display's strings and every configuration's attributes. Nothing
// of the program's own code, no Qt: the yardstick of bench/facts_paths.py.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdio>
#include <initializer_list>

namespace {

struct Limit {
    GLenum name;
    int count;
    bool isFloat;
    bool indexed;
};

// The limits table's queries (src/facts/LimitTable.cpp) when this was written.
// clang-format off
const Limit kLimits[] = {
    {0x0B22, 2, true, false}, // GL_LINE_WIDTH_RANGE
    {0x0B23, 1, true, false}, // GL_LINE_WIDTH_GRANULARITY
    {0x0D31, 1, false, false}, // GL_MAX_LIGHTS
    {0x0D36, 1, false, false}, // GL_MAX_MODELVIEW_STACK_DEPTH
    {0x0D38, 1, false, false}, // GL_MAX_PROJECTION_STACK_DEPTH
    {0x0C00, 1, false, false}, // GL_AUX_BUFFERS
    {0x0D35, 1, false, false}, // GL_MAX_ATTRIB_STACK_DEPTH
    {0x0D3B, 1, false, false}, // GL_MAX_CLIENT_ATTRIB_STACK_DEPTH
    {0x0D32, 1, false, false}, // GL_MAX_CLIP_PLANES
    {0x80E8, 1, false, false}, // GL_MAX_ELEMENTS_VERTICES
    {0x80E9, 1, false, false}, // GL_MAX_ELEMENTS_INDICES
    {0x0D30, 1, false, false}, // GL_MAX_EVAL_ORDER
    {0x0B31, 1, false, false}, // GL_MAX_LIST_NESTING
    {0x0D37, 1, false, false}, // GL_MAX_NAME_STACK_DEPTH
    {0x0D34, 1, false, false}, // GL_MAX_PIXEL_MAP_TABLE
    {0x0D39, 1, false, false}, // GL_MAX_TEXTURE_STACK_DEPTH
    {0x0D50, 1, false, false}, // GL_SUBPIXEL_BITS
    {0x0D33, 1, false, false}, // GL_MAX_TEXTURE_SIZE
    {0x8073, 1, false, false}, // GL_MAX_3D_TEXTURE_SIZE
    {0x88FF, 1, false, false}, // GL_MAX_ARRAY_TEXTURE_LAYERS
    {0x851C, 1, false, false}, // GL_MAX_CUBE_MAP_TEXTURE_SIZE
    {0x84F8, 1, false, false}, // GL_MAX_RECTANGLE_TEXTURE_SIZE
    {0x84FD, 1, true, false}, // GL_MAX_TEXTURE_LOD_BIAS
    {0x84FF, 1, true, false}, // GL_MAX_TEXTURE_MAX_ANISOTROPY
    {0x8C2B, 1, false, false}, // GL_MAX_TEXTURE_BUFFER_SIZE
    {0x919F, 1, false, false}, // GL_TEXTURE_BUFFER_OFFSET_ALIGNMENT
    {0x86A2, 1, false, false}, // GL_NUM_COMPRESSED_TEXTURE_FORMATS
    {0x0D3A, 2, false, false}, // GL_MAX_VIEWPORT_DIMS
    {0x825B, 1, false, false}, // GL_MAX_VIEWPORTS
    {0x846E, 2, true, false}, // GL_ALIASED_LINE_WIDTH_RANGE
    {0x0B12, 2, true, false}, // GL_POINT_SIZE_RANGE
    {0x0B13, 1, true, false}, // GL_POINT_SIZE_GRANULARITY
    {0x846D, 2, true, false}, // GL_ALIASED_POINT_SIZE_RANGE
    {0x84E2, 1, false, false}, // GL_MAX_TEXTURE_UNITS
    {0x8824, 1, false, false}, // GL_MAX_DRAW_BUFFERS
    {0x88FC, 1, false, false}, // GL_MAX_DUAL_SOURCE_DRAW_BUFFERS
    {0x84E8, 1, false, false}, // GL_MAX_RENDERBUFFER_SIZE
    {0x8CDF, 1, false, false}, // GL_MAX_COLOR_ATTACHMENTS
    {0x8D57, 1, false, false}, // GL_MAX_SAMPLES
    {0x910E, 1, false, false}, // GL_MAX_COLOR_TEXTURE_SAMPLES
    {0x910F, 1, false, false}, // GL_MAX_DEPTH_TEXTURE_SAMPLES
    {0x9110, 1, false, false}, // GL_MAX_INTEGER_SAMPLES
    {0x8E59, 1, false, false}, // GL_MAX_SAMPLE_MASK_WORDS
    {0x9315, 1, false, false}, // GL_MAX_FRAMEBUFFER_WIDTH
    {0x9316, 1, false, false}, // GL_MAX_FRAMEBUFFER_HEIGHT
    {0x9317, 1, false, false}, // GL_MAX_FRAMEBUFFER_LAYERS
    {0x9318, 1, false, false}, // GL_MAX_FRAMEBUFFER_SAMPLES
    {0x8E70, 1, false, false}, // GL_MAX_TRANSFORM_FEEDBACK_BUFFERS
    {0x8C8A, 1, false, false}, // GL_MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS
    {0x8C8B, 1, false, false}, // GL_MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS
    {0x8C80, 1, false, false}, // GL_MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS
    {0x8E71, 1, false, false}, // GL_MAX_VERTEX_STREAMS
    {0x8869, 1, false, false}, // GL_MAX_VERTEX_ATTRIBS
    {0x82D9, 1, false, false}, // GL_MAX_VERTEX_ATTRIB_RELATIVE_OFFSET
    {0x82DA, 1, false, false}, // GL_MAX_VERTEX_ATTRIB_BINDINGS
    {0x82E5, 1, false, false}, // GL_MAX_VERTEX_ATTRIB_STRIDE
    {0x8D6B, 1, false, false}, // GL_MAX_ELEMENT_INDEX
    {0x8B4A, 1, false, false}, // GL_MAX_VERTEX_UNIFORM_COMPONENTS
    {0x8DFB, 1, false, false}, // GL_MAX_VERTEX_UNIFORM_VECTORS
    {0x8A2B, 1, false, false}, // GL_MAX_VERTEX_UNIFORM_BLOCKS
    {0x9122, 1, false, false}, // GL_MAX_VERTEX_OUTPUT_COMPONENTS
    {0x8B4C, 1, false, false}, // GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS
    {0x8B49, 1, false, false}, // GL_MAX_FRAGMENT_UNIFORM_COMPONENTS
    {0x8DFD, 1, false, false}, // GL_MAX_FRAGMENT_UNIFORM_VECTORS
    {0x8A2D, 1, false, false}, // GL_MAX_FRAGMENT_UNIFORM_BLOCKS
    {0x9125, 1, false, false}, // GL_MAX_FRAGMENT_INPUT_COMPONENTS
    {0x8872, 1, false, false}, // GL_MAX_TEXTURE_IMAGE_UNITS
    {0x8871, 1, false, false}, // GL_MAX_TEXTURE_COORDS
    {0x8DDF, 1, false, false}, // GL_MAX_GEOMETRY_UNIFORM_COMPONENTS
    {0x8A2C, 1, false, false}, // GL_MAX_GEOMETRY_UNIFORM_BLOCKS
    {0x9123, 1, false, false}, // GL_MAX_GEOMETRY_INPUT_COMPONENTS
    {0x9124, 1, false, false}, // GL_MAX_GEOMETRY_OUTPUT_COMPONENTS
    {0x8DE0, 1, false, false}, // GL_MAX_GEOMETRY_OUTPUT_VERTICES
    {0x8DE1, 1, false, false}, // GL_MAX_GEOMETRY_TOTAL_OUTPUT_COMPONENTS
    {0x8C29, 1, false, false}, // GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS
    {0x8E5A, 1, false, false}, // GL_MAX_GEOMETRY_SHADER_INVOCATIONS
    {0x8E7E, 1, false, false}, // GL_MAX_TESS_GEN_LEVEL
    {0x8E7D, 1, false, false}, // GL_MAX_PATCH_VERTICES
    {0x8E84, 1, false, false}, // GL_MAX_TESS_PATCH_COMPONENTS
    {0x8E89, 1, false, false}, // GL_MAX_TESS_CONTROL_UNIFORM_BLOCKS
    {0x8E7F, 1, false, false}, // GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS
    {0x8E81, 1, false, false}, // GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS
    {0x886C, 1, false, false}, // GL_MAX_TESS_CONTROL_INPUT_COMPONENTS
    {0x8E83, 1, false, false}, // GL_MAX_TESS_CONTROL_OUTPUT_COMPONENTS
    {0x8E85, 1, false, false}, // GL_MAX_TESS_CONTROL_TOTAL_OUTPUT_COMPONENTS
    {0x8E1E, 1, false, false}, // GL_MAX_COMBINED_TESS_CONTROL_UNIFORM_COMPONENTS
    {0x8E8A, 1, false, false}, // GL_MAX_TESS_EVALUATION_UNIFORM_BLOCKS
    {0x8E80, 1, false, false}, // GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS
    {0x8E82, 1, false, false}, // GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS
    {0x886D, 1, false, false}, // GL_MAX_TESS_EVALUATION_INPUT_COMPONENTS
    {0x8E86, 1, false, false}, // GL_MAX_TESS_EVALUATION_OUTPUT_COMPONENTS
    {0x8E1F, 1, false, false}, // GL_MAX_COMBINED_TESS_EVALUATION_UNIFORM_COMPONENTS
    {0x8B4B, 1, false, false}, // GL_MAX_VARYING_FLOATS
    {0x8DFC, 1, false, false}, // GL_MAX_VARYING_VECTORS
    {0x8B4D, 1, false, false}, // GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS
    {0x8A2E, 1, false, false}, // GL_MAX_COMBINED_UNIFORM_BLOCKS
    {0x8A2F, 1, false, false}, // GL_MAX_UNIFORM_BUFFER_BINDINGS
    {0x8A30, 1, false, false}, // GL_MAX_UNIFORM_BLOCK_SIZE
    {0x8A31, 1, false, false}, // GL_MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS
    {0x8A33, 1, false, false}, // GL_MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS
    {0x8A32, 1, false, false}, // GL_MAX_COMBINED_GEOMETRY_UNIFORM_COMPONENTS
    {0x8A34, 1, false, false}, // GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT
    {0x826E, 1, false, false}, // GL_MAX_UNIFORM_LOCATIONS
    {0x92CC, 1, false, false}, // GL_MAX_VERTEX_ATOMIC_COUNTER_BUFFERS
    {0x92CD, 1, false, false}, // GL_MAX_TESS_CONTROL_ATOMIC_COUNTER_BUFFERS
    {0x92CE, 1, false, false}, // GL_MAX_TESS_EVALUATION_ATOMIC_COUNTER_BUFFERS
    {0x92CF, 1, false, false}, // GL_MAX_GEOMETRY_ATOMIC_COUNTER_BUFFERS
    {0x92D0, 1, false, false}, // GL_MAX_FRAGMENT_ATOMIC_COUNTER_BUFFERS
    {0x92D1, 1, false, false}, // GL_MAX_COMBINED_ATOMIC_COUNTER_BUFFERS
    {0x92D2, 1, false, false}, // GL_MAX_VERTEX_ATOMIC_COUNTERS
    {0x92D3, 1, false, false}, // GL_MAX_TESS_CONTROL_ATOMIC_COUNTERS
    {0x92D4, 1, false, false}, // GL_MAX_TESS_EVALUATION_ATOMIC_COUNTERS
    {0x92D5, 1, false, false}, // GL_MAX_GEOMETRY_ATOMIC_COUNTERS
    {0x92D6, 1, false, false}, // GL_MAX_FRAGMENT_ATOMIC_COUNTERS
    {0x92D7, 1, false, false}, // GL_MAX_COMBINED_ATOMIC_COUNTERS
    {0x92D8, 1, false, false}, // GL_MAX_ATOMIC_COUNTER_BUFFER_SIZE
    {0x92DC, 1, false, false}, // GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS
    {0x8F38, 1, false, false}, // GL_MAX_IMAGE_UNITS
    {0x8F39, 1, false, false}, // GL_MAX_COMBINED_IMAGE_UNITS_AND_FRAGMENT_OUTPUTS
    {0x906D, 1, false, false}, // GL_MAX_IMAGE_SAMPLES
    {0x90CA, 1, false, false}, // GL_MAX_VERTEX_IMAGE_UNIFORMS
    {0x90CB, 1, false, false}, // GL_MAX_TESS_CONTROL_IMAGE_UNIFORMS
    {0x90CC, 1, false, false}, // GL_MAX_TESS_EVALUATION_IMAGE_UNIFORMS
    {0x90CD, 1, false, false}, // GL_MAX_GEOMETRY_IMAGE_UNIFORMS
    {0x90CE, 1, false, false}, // GL_MAX_FRAGMENT_IMAGE_UNIFORMS
    {0x90CF, 1, false, false}, // GL_MAX_COMBINED_IMAGE_UNIFORMS
    {0x91BE, 3, false, true}, // GL_MAX_COMPUTE_WORK_GROUP_COUNT
    {0x91BF, 3, false, true}, // GL_MAX_COMPUTE_WORK_GROUP_SIZE
    {0x90EB, 1, false, false}, // GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS
    {0x91BB, 1, false, false}, // GL_MAX_COMPUTE_UNIFORM_BLOCKS
    {0x91BC, 1, false, false}, // GL_MAX_COMPUTE_TEXTURE_IMAGE_UNITS
    {0x91BD, 1, false, false}, // GL_MAX_COMPUTE_IMAGE_UNIFORMS
    {0x8262, 1, false, false}, // GL_MAX_COMPUTE_SHARED_MEMORY_SIZE
    {0x8263, 1, false, false}, // GL_MAX_COMPUTE_UNIFORM_COMPONENTS
    {0x8264, 1, false, false}, // GL_MAX_COMPUTE_ATOMIC_COUNTER_BUFFERS
    {0x8265, 1, false, false}, // GL_MAX_COMPUTE_ATOMIC_COUNTERS
    {0x8266, 1, false, false}, // GL_MAX_COMBINED_COMPUTE_UNIFORM_COMPONENTS
    {0x90D6, 1, false, false}, // GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS
    {0x90D7, 1, false, false}, // GL_MAX_GEOMETRY_SHADER_STORAGE_BLOCKS
    {0x90D8, 1, false, false}, // GL_MAX_TESS_CONTROL_SHADER_STORAGE_BLOCKS
    {0x90D9, 1, false, false}, // GL_MAX_TESS_EVALUATION_SHADER_STORAGE_BLOCKS
    {0x90DA, 1, false, false}, // GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS
    {0x90DB, 1, false, false}, // GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS
    {0x90DC, 1, false, false}, // GL_MAX_COMBINED_SHADER_STORAGE_BLOCKS
    {0x90DD, 1, false, false}, // GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS
    {0x90DE, 1, false, false}, // GL_MAX_SHADER_STORAGE_BLOCK_SIZE
    {0x82F9, 1, false, false}, // GL_MAX_CULL_DISTANCES
    {0x82FA, 1, false, false}, // GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES
    {0x9111, 1, false, false}, // GL_MAX_SERVER_WAIT_TIMEOUT
    {0x9143, 1, false, false}, // GL_MAX_DEBUG_MESSAGE_LENGTH
    {0x9144, 1, false, false}, // GL_MAX_DEBUG_LOGGED_MESSAGES
    {0x826C, 1, false, false}, // GL_MAX_DEBUG_GROUP_STACK_DEPTH
    {0x82E8, 1, false, false}, // GL_MAX_LABEL_LENGTH
    {0x82E9, 1, false, false}, // GL_NUM_SHADING_LANGUAGE_VERSIONS
};
// clang-format on

PFNGLGETSTRINGIPROC getStringi;
PFNGLGETINTEGER64VPROC getInteger64v;
PFNGLGETINTEGERI_VPROC getIntegeri;

void PrintLimits() {
    for (const Limit& limit : kLimits) {
        double values[16] = {};
        GLint64 integers[16] = {};
        if (limit.isFloat) {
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

void PrintContext(bool desktop) {
    getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(eglGetProcAddress("glGetStringi"));
    getInteger64v = reinterpret_cast<PFNGLGETINTEGER64VPROC>(eglGetProcAddress("glGetInteger64v"));
    getIntegeri = reinterpret_cast<PFNGLGETINTEGERI_VPROC>(eglGetProcAddress("glGetIntegeri_v"));
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        std::printf("%s\n", text ? text : "");
    }
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        std::printf("%s\n", reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, GLuint(i))));
    if (desktop)
        PrintLimits();
    while (glGetError() != GL_NO_ERROR) {
    }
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

// A platform's display as the EGL layer asks it: initialised, its strings,
// and each configuration's attributes.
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
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION,
                           4,
                           EGL_CONTEXT_MINOR_VERSION,
                           5,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                           EGL_NONE};
    Surfaceless(display, EGL_OPENGL_API, EGL_OPENGL_BIT, core, true);
    const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2, EGL_NONE};
    Surfaceless(display, EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, es, false);
    PrintEglLayer();
    std::fflush(stdout);
    return 0;
}
