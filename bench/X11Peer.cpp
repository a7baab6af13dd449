// The same work as talmiro --json on an X11 display, as a plain program would
// do it in one process: the display DISPLAY names; a compatibility context
// (robust access where GLX offers it) on a small unmapped window of
// double-buffered RGBA 8/8/8/8 with 32 depth bits, its strings, extension
// lists, limits and what lies beyond them, its framebuffer and the memory a
// driver tells; GLX_MESA_query_renderer's facts; every EGL device; the GLX
// layer (server and client strings, the version, the extensions, every
// visual's and every FBConfig's attributes, read on a few threads as the
// program reads them); the newest core profile and the newest OpenGL ES
// context on a pbuffer, from the versions the renderer query tells down; then
// the EGL layer, the x11 platform on the same display first. Everything read
// is printed. With --overlap the GLX layer and the EGL work run on threads of
// their own beside the contexts, their text printed after: what one process
// can gain where nothing ties the parts together. Nothing of the program's
// own code, no Qt: the yardstick of bench/facts_vs_glxinfo.py on X11.
#include "PeerQueries.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <thread>
#include <vector>

namespace {

GlFunction GlxLookup(const char* name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Whether the space-separated list holds name as a whole word.
bool Lists(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

void PrintText(FILE* out, const char* text) {
    std::fprintf(out, "%s\n", text ? text : "");
}

// The attributes read of every visual and FBConfig besides its identity.
constexpr int kRowAttributes[] = {
    GLX_DRAWABLE_TYPE,    GLX_TRANSPARENT_TYPE,
    GLX_BUFFER_SIZE,      GLX_LEVEL,
    GLX_RENDER_TYPE,      GLX_DOUBLEBUFFER,
    GLX_STEREO,           GLX_RED_SIZE,
    GLX_GREEN_SIZE,       GLX_BLUE_SIZE,
    GLX_ALPHA_SIZE,       GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB,
    GLX_AUX_BUFFERS,      GLX_DEPTH_SIZE,
    GLX_STENCIL_SIZE,     GLX_ACCUM_RED_SIZE,
    GLX_ACCUM_GREEN_SIZE, GLX_ACCUM_BLUE_SIZE,
    GLX_ACCUM_ALPHA_SIZE, GLX_SAMPLES,
    GLX_SAMPLE_BUFFERS,   GLX_SWAP_METHOD_OML,
    GLX_CONFIG_CAVEAT,
};

// count configurations' attributes, the names first and kRowAttributes after,
// row by row: GLX finds each configuration by a linear search of its list, so
// the rows are read on as many threads as lanes (no more than the cores), each
// taking every n-th one, as the program reads them.
template <typename Read>
std::vector<int> ReadTable(int count, std::initializer_list<int> first, unsigned most,
                           const Read& read) {
    std::vector<int> names(first);
    names.insert(names.end(), std::begin(kRowAttributes), std::end(kRowAttributes));
    std::vector<int> values(size_t(std::max(count, 0)) * names.size());
    const unsigned lanes = std::clamp(std::thread::hardware_concurrency(), 1u, std::max(most, 1u));
    const auto readEvery = [&](unsigned lane) {
        for (size_t i = lane; i < size_t(std::max(count, 0)); i += lanes)
            for (size_t n = 0; n < names.size(); ++n)
                values[i * names.size() + n] = read(int(i), names[n]);
    };
    std::vector<std::thread> threads;
    for (unsigned lane = 1; lane < lanes; ++lane)
        threads.emplace_back(readEvery, lane);
    readEvery(0);
    for (std::thread& thread : threads)
        thread.join();
    return values;
}

void PrintRow(FILE* out, const int* values, size_t count) {
    for (size_t n = 0; n < count; ++n)
        std::fprintf(out, " %d", values[n]);
    std::fprintf(out, "\n");
}

constexpr size_t kRowLength = sizeof(kRowAttributes) / sizeof(kRowAttributes[0]);

std::vector<XVisualInfo> VisualsOf(Display* display, int screen) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    std::vector<XVisualInfo> list(visuals, visuals + (visuals ? count : 0));
    XFree(visuals);
    return list;
}

// The visuals GLX renders to: ID, depth, class and the row attributes.
void PrintVisuals(FILE* out, Display* display, int screen, unsigned lanes) {
    std::vector<XVisualInfo> visuals = VisualsOf(display, screen);
    const std::vector<int> values =
        ReadTable(int(visuals.size()), {GLX_USE_GL}, lanes, [&](int i, int name) {
            int value = 0;
            return glXGetConfig(display, &visuals[size_t(i)], name, &value) == Success ? value : 0;
        });
    std::fprintf(out, "%zu visuals\n", visuals.size());
    for (size_t i = 0; i < visuals.size(); ++i) {
        const int* row = &values[i * (kRowLength + 1)];
        if (!row[0])
            continue;
        std::fprintf(out, "0x%lx %d %d", visuals[i].visualid, visuals[i].depth, visuals[i].c_class);
        PrintRow(out, row + 1, kRowLength);
    }
}

// Every FBConfig: ID, visual ID and its depth, visual type and the row attributes.
void PrintFbConfigs(FILE* out, Display* display, int screen, unsigned lanes) {
    std::map<VisualID, int> depths;
    for (const XVisualInfo& visual : VisualsOf(display, screen))
        depths.emplace(visual.visualid, visual.depth);
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, screen, &count);
    const std::vector<int> values = ReadTable(
        configs ? count : 0, {GLX_FBCONFIG_ID, GLX_VISUAL_ID, GLX_X_VISUAL_TYPE}, lanes,
        [&](int i, int name) {
            int value = 0;
            return glXGetFBConfigAttrib(display, configs[i], name, &value) == Success ? value : 0;
        });
    XFree(configs);
    const size_t rows = values.size() / (kRowLength + 3);
    std::fprintf(out, "%zu fbconfigs\n", rows);
    for (size_t i = 0; i < rows; ++i) {
        const int* row = &values[i * (kRowLength + 3)];
        const auto depth = depths.find(VisualID(row[1]));
        std::fprintf(out, "%d ", depth == depths.end() ? 0 : depth->second);
        PrintRow(out, row, kRowLength + 3);
    }
}

void PrintGlxLayer(FILE* out, Display* display, int screen, unsigned lanes) {
    std::fprintf(out, "%s screen %d\n", DisplayString(display), screen);
    for (int name : {GLX_VENDOR, GLX_VERSION, GLX_EXTENSIONS})
        PrintText(out, glXQueryServerString(display, screen, name));
    for (int name : {GLX_VENDOR, GLX_VERSION, GLX_EXTENSIONS})
        PrintText(out, glXGetClientString(display, name));
    int major = 0, minor = 0;
    glXQueryVersion(display, &major, &minor);
    std::fprintf(out, "GLX %d.%d\n", major, minor);
    PrintText(out, glXQueryExtensionsString(display, screen));
    PrintVisuals(out, display, screen, lanes);
    PrintFbConfigs(out, display, screen, lanes);
}

// The newest versions GLX_MESA_query_renderer tells, as major * 10 + minor:
// the core profile's and OpenGL ES 2's and after; 0 where it is not offered.
struct NewestVersions {
    int core = 0;
    int es = 0;
};

// GLX_MESA_query_renderer's facts of the current context, printed.
NewestVersions PrintRendererQuery(FILE* out, Display* display, int screen) {
    const auto query = reinterpret_cast<PFNGLXQUERYCURRENTRENDERERINTEGERMESAPROC>(
        GlxLookup("glXQueryCurrentRendererIntegerMESA"));
    NewestVersions newest;
    if (!query || !Lists(glXQueryExtensionsString(display, screen), "GLX_MESA_query_renderer"))
        return newest;
    for (int name :
         {GLX_RENDERER_ACCELERATED_MESA, GLX_RENDERER_VENDOR_ID_MESA, GLX_RENDERER_DEVICE_ID_MESA,
          GLX_RENDERER_VIDEO_MEMORY_MESA, GLX_RENDERER_UNIFIED_MEMORY_ARCHITECTURE_MESA,
          GLX_RENDERER_VERSION_MESA, GLX_RENDERER_PREFERRED_PROFILE_MESA,
          GLX_RENDERER_OPENGL_CORE_PROFILE_VERSION_MESA,
          GLX_RENDERER_OPENGL_COMPATIBILITY_PROFILE_VERSION_MESA,
          GLX_RENDERER_OPENGL_ES_PROFILE_VERSION_MESA,
          GLX_RENDERER_OPENGL_ES2_PROFILE_VERSION_MESA}) {
        unsigned values[3] = {};
        const bool answered = query(name, values);
        std::fprintf(out, "0x%04x %d %u %u %u\n", name, answered, values[0], values[1], values[2]);
        if (name == GLX_RENDERER_OPENGL_CORE_PROFILE_VERSION_MESA && answered)
            newest.core = int(values[0] * 10 + values[1]);
        if (name == GLX_RENDERER_OPENGL_ES2_PROFILE_VERSION_MESA && answered)
            newest.es = int(values[0] * 10 + values[1]);
    }
    return newest;
}

// What GLX offers for making contexts with attributes.
struct ContextCreation {
    ContextCreation(Display* display, int screen) : display(display) {
        const char* extensions = glXQueryExtensionsString(display, screen);
        if (Lists(extensions, "GLX_ARB_create_context"))
            create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
                GlxLookup("glXCreateContextAttribsARB"));
        profiles = Lists(extensions, "GLX_ARB_create_context_profile");
        robustness = Lists(extensions, "GLX_ARB_create_context_robustness");
        es = profiles && Lists(extensions, "GLX_EXT_create_context_es2_profile");
    }

    // A desktop context of version (major * 10 + minor): core or compatibility
    // from 3.2 on, robust access where offered.
    GLXContext Desktop(GLXFBConfig config, int version, bool core) const {
        if (!create)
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
        return create(display, config, nullptr, True, attributes.data());
    }

    GLXContext Es(GLXFBConfig config, int version) const {
        if (!create || !es)
            return nullptr;
        const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                  version / 10,
                                  GLX_CONTEXT_MINOR_VERSION_ARB,
                                  version % 10,
                                  GLX_CONTEXT_PROFILE_MASK_ARB,
                                  GLX_CONTEXT_ES2_PROFILE_BIT_EXT,
                                  None};
        return create(display, config, nullptr, True, attributes);
    }

    Display* display;
    PFNGLXCREATECONTEXTATTRIBSARBPROC create = nullptr;
    bool profiles = false;
    bool robustness = false;
    bool es = false;
};

int Attribute(Display* display, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

// The window's configuration: double-buffered RGBA 8/8/8/8 with 32 depth
// bits and no stencil, accumulation or auxiliary buffers, on a 32-bit visual
// (one that holds the alpha bits), exactly where offered, else the first GLX
// chooses for at least that.
GLXFBConfig WindowConfig(Display* display, int screen) {
    const std::pair<int, int> kind[] = {{GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT},
                                        {GLX_RENDER_TYPE, GLX_RGBA_BIT},
                                        {GLX_X_RENDERABLE, True}};
    const std::pair<int, int> sizes[] = {
        {GLX_DOUBLEBUFFER, True}, {GLX_RED_SIZE, 8},         {GLX_GREEN_SIZE, 8},
        {GLX_BLUE_SIZE, 8},       {GLX_ALPHA_SIZE, 8},       {GLX_DEPTH_SIZE, 32},
        {GLX_STENCIL_SIZE, 0},    {GLX_ACCUM_RED_SIZE, 0},   {GLX_ACCUM_GREEN_SIZE, 0},
        {GLX_ACCUM_BLUE_SIZE, 0}, {GLX_ACCUM_ALPHA_SIZE, 0}, {GLX_AUX_BUFFERS, 0}};
    std::vector<int> spec;
    for (const auto& [name, value] : kind)
        spec.insert(spec.end(), {name, value});
    // glXChooseFBConfig takes sizes as minimums: the exact match is sought among its answers.
    for (const auto& [name, value] : sizes)
        spec.insert(spec.end(), {name, value});
    spec.push_back(None);
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, spec.data(), &count);
    GLXFBConfig chosen = configs && count > 0 ? configs[0] : nullptr;
    for (int i = 0; i < count; ++i) {
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[i]);
        const bool holdsAlpha = visual && visual->depth == 32;
        XFree(visual);
        const auto exactly = [&](const std::pair<int, int>& size) {
            return Attribute(display, configs[i], size.first) == size.second;
        };
        if (holdsAlpha && std::all_of(std::begin(sizes), std::end(sizes), exactly)) {
            chosen = configs[i];
            break;
        }
    }
    XFree(configs);
    return chosen;
}

// An unmapped 64x64 window of config's visual, and its colour map.
struct SmallWindow {
    SmallWindow(Display* display, int screen, GLXFBConfig config) : display(display) {
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
        if (!visual)
            return;
        const Window root = RootWindow(display, screen);
        colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        XSetWindowAttributes attributes{};
        attributes.colormap = colormap;
        window =
            XCreateWindow(display, root, 0, 0, 64, 64, 0, visual->depth, InputOutput,
                          visual->visual, CWBackPixel | CWBorderPixel | CWColormap, &attributes);
        XFree(visual);
    }
    ~SmallWindow() {
        if (!window)
            return;
        XDestroyWindow(display, window);
        XFreeColormap(display, colormap);
    }
    SmallWindow(const SmallWindow&) = delete;
    SmallWindow& operator=(const SmallWindow&) = delete;

    Display* display;
    Colormap colormap = 0;
    Window window = 0;
};

// The compatibility context on the window, asked, then whileCurrent; the
// newest versions the renderer tells.
template <typename WhileCurrent>
NewestVersions PrintWindowContext(FILE* out, Display* display, int screen,
                                  const ContextCreation& creation,
                                  const WhileCurrent& whileCurrent) {
    const GLXFBConfig config = WindowConfig(display, screen);
    if (!config)
        return {};
    GLXContext context = creation.Desktop(config, 20, false);
    if (!context)
        context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    const SmallWindow window(display, screen, config);
    if (!context || !window.window || !glXMakeCurrent(display, window.window, context))
        return {};
    int id = 0;
    glXQueryContext(display, context, GLX_FBCONFIG_ID, &id);
    std::fprintf(out, "config %d direct %d\n", id, glXIsDirect(display, context));
    PrintContext(out, true, GlxLookup);
    PrintFramebuffer(out);
    PrintMemory(out, GlxLookup);
    const NewestVersions newest = PrintRendererQuery(out, display, screen);
    whileCurrent();
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    return newest;
}

// The newest of versions (from newest down) whose context create makes,
// current on pbuffer, asked.
template <typename Create>
void PrintNewest(FILE* out, Display* display, GLXPbuffer pbuffer,
                 std::initializer_list<int> versions, int newest, bool desktop,
                 const Create& create) {
    for (int version : versions) {
        if (newest != 0 && version > newest)
            continue;
        const GLXContext context = create(version);
        if (!context)
            continue;
        const bool current = glXMakeContextCurrent(display, pbuffer, pbuffer, context);
        if (current) {
            PrintContext(out, desktop, GlxLookup);
            glXMakeContextCurrent(display, None, None, nullptr);
        }
        glXDestroyContext(display, context);
        if (current)
            return;
    }
}

// The newest core profile and OpenGL ES context, each on a 1x1 pbuffer.
void PrintNewestContexts(FILE* out, Display* display, int screen, const ContextCreation& creation,
                         const NewestVersions& newest) {
    const int wanted[] = {GLX_DRAWABLE_TYPE,
                          GLX_PBUFFER_BIT,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_RED_SIZE,
                          8,
                          GLX_GREEN_SIZE,
                          8,
                          GLX_BLUE_SIZE,
                          8,
                          None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, wanted, &count);
    if (!configs || count < 1)
        return;
    const GLXFBConfig config = configs[0];
    XFree(configs);
    const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    const GLXPbuffer pbuffer = glXCreatePbuffer(display, config, size);
    PrintNewest(out, display, pbuffer, {46, 45, 44, 43, 42, 41, 40, 33, 32}, newest.core, true,
                [&](int version) { return creation.Desktop(config, version, true); });
    PrintNewest(out, display, pbuffer, {32, 31, 30, 20}, newest.es, false,
                [&](int version) { return creation.Es(config, version); });
    glXDestroyPbuffer(display, pbuffer);
}

// How the work is laid out: --overlap runs the GLX layer and the EGL work
// each on a thread of its own beside the contexts (what no data ties
// together), --table-threads N reads the GLX tables on up to N threads (4 by
// default, as the program does).
struct Layout {
    bool overlap = false;
    unsigned tableThreads = 4;
};

Layout LayoutOf(int argc, char** argv) {
    Layout layout;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--overlap") == 0)
            layout.overlap = true;
        else if (std::strcmp(argv[i], "--table-threads") == 0 && i + 1 < argc)
            layout.tableThreads = unsigned(std::atoi(argv[++i]));
    }
    return layout;
}

// What a thread prints, kept until it is written out after the others'.
class Printed {
  public:
    Printed() : file_(open_memstream(&text_, &size_)) {}
    ~Printed() { std::free(text_); }
    Printed(const Printed&) = delete;
    Printed& operator=(const Printed&) = delete;

    FILE* File() const { return file_; }

    void WriteTo(FILE* out) {
        std::fclose(file_);
        std::fwrite(text_, 1, size_, out);
    }

  private:
    char* text_ = nullptr;
    size_t size_ = 0;
    FILE* file_;
};

void PrintEglWork(FILE* out, Display* display) {
    PrintDevices(out, EGL_NO_DISPLAY);
    PrintEglLayer(out, display);
}

// The program's order: the devices and the GLX layer while the window's
// context is current, the EGL layer last.
void PrintInTurn(Display* display, int screen, const ContextCreation& creation, unsigned lanes) {
    const NewestVersions newest = PrintWindowContext(stdout, display, screen, creation, [&] {
        PrintDevices(stdout, EGL_NO_DISPLAY);
        PrintGlxLayer(stdout, display, screen, lanes);
    });
    PrintNewestContexts(stdout, display, screen, creation, newest);
    PrintEglLayer(stdout, display);
}

void PrintOverlapped(Display* display, int screen, const ContextCreation& creation,
                     unsigned lanes) {
    Printed glx, egl;
    std::thread glxThread([&] { PrintGlxLayer(glx.File(), display, screen, lanes); });
    std::thread eglThread([&] { PrintEglWork(egl.File(), display); });
    const NewestVersions newest = PrintWindowContext(stdout, display, screen, creation, [] {});
    PrintNewestContexts(stdout, display, screen, creation, newest);
    glxThread.join();
    eglThread.join();
    glx.WriteTo(stdout);
    egl.WriteTo(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const Layout layout = LayoutOf(argc, argv);
    if (layout.overlap)
        XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    int error = 0, event = 0;
    if (!display || !glXQueryExtension(display, &error, &event))
        return 1;
    XSetErrorHandler(&IgnoreError);
    const int screen = DefaultScreen(display);
    const ContextCreation creation(display, screen);
    if (layout.overlap)
        PrintOverlapped(display, screen, creation, layout.tableThreads);
    else
        PrintInTurn(display, screen, creation, layout.tableThreads);
    std::fflush(stdout);
    XSync(display, False);
    return 0;
}
