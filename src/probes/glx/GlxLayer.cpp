#include "GlxLayer.h"

#include "DriverAnswers.h"
#include "ExtensionString.h"
#include "GLDriver.h"

#include <GL/glxext.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace {

const char* NameOf(int value, std::initializer_list<std::pair<int, const char*>> names,
                   const char* otherwise) {
    for (const auto& [known, name] : names)
        if (value == known)
            return name;
    return otherwise;
}

// An X visual class by its Xlib number.
std::string VisualClass(int xClass) {
    return NameOf(xClass,
                  {{TrueColor, "TrueColor"},
                   {DirectColor, "DirectColor"},
                   {PseudoColor, "PseudoColor"},
                   {StaticColor, "StaticColor"},
                   {GrayScale, "GrayScale"},
                   {StaticGray, "StaticGray"}},
                  "none");
}

// An X visual class as GLX_X_VISUAL_TYPE names it.
std::string GlxVisualClass(int type) {
    return NameOf(type,
                  {{GLX_TRUE_COLOR, "TrueColor"},
                   {GLX_DIRECT_COLOR, "DirectColor"},
                   {GLX_PSEUDO_COLOR, "PseudoColor"},
                   {GLX_STATIC_COLOR, "StaticColor"},
                   {GLX_GRAY_SCALE, "GrayScale"},
                   {GLX_STATIC_GRAY, "StaticGray"}},
                  "none");
}

using Attribute = std::function<int(int)>;

// The columns GLX tells alike of a visual and an FBConfig, from the visual's
// ID on (GlxConfigColumns() after the ID): visual ID, depth and class first,
// which the caller knows.
ConfigRow ConfigOf(long long id, long long visualId, int visualDepth, std::string visualClass,
                   const Attribute& attribute) {
    const int renderType = attribute(GLX_RENDER_TYPE);
    const auto yes = [&](int name) { return ConfigValue(attribute(name) != 0); };
    const auto size = [&](int name) { return ConfigValue(static_cast<long long>(attribute(name))); };
    return {
        ConfigValue(id),
        ConfigValue(visualId),
        ConfigValue(static_cast<long long>(visualDepth)),
        ConfigValue(std::move(visualClass)),
        ConfigValue(BitNames(attribute(GLX_DRAWABLE_TYPE),
                             {{GLX_WINDOW_BIT, "window"},
                              {GLX_PIXMAP_BIT, "pixmap"},
                              {GLX_PBUFFER_BIT, "pbuffer"}})),
        ConfigValue(std::string(NameOf(attribute(GLX_TRANSPARENT_TYPE),
                                       {{GLX_TRANSPARENT_RGB, "rgb"},
                                        {GLX_TRANSPARENT_INDEX, "index"}},
                                       "none"))),
        size(GLX_BUFFER_SIZE),
        size(GLX_LEVEL),
        ConfigValue(BitNames(renderType, {{GLX_RGBA_BIT, "rgba"},
                                          {GLX_COLOR_INDEX_BIT, "color_index"},
                                          {GLX_RGBA_FLOAT_BIT_ARB, "rgba_float"},
                                          {GLX_RGBA_UNSIGNED_FLOAT_BIT_EXT,
                                           "rgba_unsigned_float"}})),
        yes(GLX_DOUBLEBUFFER),
        yes(GLX_STEREO),
        size(GLX_RED_SIZE),
        size(GLX_GREEN_SIZE),
        size(GLX_BLUE_SIZE),
        size(GLX_ALPHA_SIZE),
        ConfigValue((renderType & (GLX_RGBA_FLOAT_BIT_ARB | GLX_RGBA_UNSIGNED_FLOAT_BIT_EXT)) != 0),
        yes(GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB),
        size(GLX_AUX_BUFFERS),
        size(GLX_DEPTH_SIZE),
        size(GLX_STENCIL_SIZE),
        size(GLX_ACCUM_RED_SIZE),
        size(GLX_ACCUM_GREEN_SIZE),
        size(GLX_ACCUM_BLUE_SIZE),
        size(GLX_ACCUM_ALPHA_SIZE),
        size(GLX_SAMPLES),
        size(GLX_SAMPLE_BUFFERS),
        ConfigValue(std::string(NameOf(attribute(GLX_SWAP_METHOD_OML),
                                       {{GLX_SWAP_EXCHANGE_OML, "exchange"},
                                        {GLX_SWAP_COPY_OML, "copy"}},
                                       "undefined"))),
        ConfigValue(std::string(NameOf(attribute(GLX_CONFIG_CAVEAT),
                                       {{GLX_SLOW_CONFIG, "slow"},
                                        {GLX_NON_CONFORMANT_CONFIG, "non_conformant"}},
                                       "none"))),
    };
}

template <typename T> using XFreed = std::unique_ptr<T, decltype(&XFree)>;

constexpr unsigned kMostThreads = 4;

// What ConfigOf reads of a configuration, besides what its caller reads.
constexpr int kRowAttributes[] = {
    GLX_DRAWABLE_TYPE,   GLX_TRANSPARENT_TYPE, GLX_BUFFER_SIZE,
    GLX_LEVEL,           GLX_RENDER_TYPE,      GLX_DOUBLEBUFFER,
    GLX_STEREO,          GLX_RED_SIZE,         GLX_GREEN_SIZE,
    GLX_BLUE_SIZE,       GLX_ALPHA_SIZE,       GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB,
    GLX_AUX_BUFFERS,     GLX_DEPTH_SIZE,       GLX_STENCIL_SIZE,
    GLX_ACCUM_RED_SIZE,  GLX_ACCUM_GREEN_SIZE, GLX_ACCUM_BLUE_SIZE,
    GLX_ACCUM_ALPHA_SIZE, GLX_SAMPLES,         GLX_SAMPLE_BUFFERS,
    GLX_SWAP_METHOD_OML, GLX_CONFIG_CAVEAT,
};

// Each of count configurations' attributes, as read(i, name) gives them for
// the i-th: the names first, then kRowAttributes. GLX reads each attribute
// with a linear search of its list of configurations (hundreds of them, two
// dozen attributes each), so they are read on a few threads at once, each
// taking every n-th configuration so that each has as many near the list's
// end; what no thread could be started for is read on this one. The rows are
// made from them here: the threads share no memory but the blocks.
class AttributeBlocks {
  public:
    template <typename Read>
    AttributeBlocks(int count, std::initializer_list<int> names, const Read& read)
        : names_(names) {
        names_.insert(names_.end(), std::begin(kRowAttributes), std::end(kRowAttributes));
        values_.resize(static_cast<size_t>(std::max(count, 0)) * names_.size());
        const unsigned lanes = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
        const auto readEvery = [&](unsigned first) {
            for (size_t i = first; i < Count(); i += lanes)
                for (size_t n = 0; n < names_.size(); ++n)
                    values_[i * names_.size() + n] = read(static_cast<int>(i), names_[n]);
        };
        std::vector<std::thread> threads;
        unsigned started = 1;
        for (; started < lanes; ++started) {
            try {
                threads.emplace_back(readEvery, started);
            } catch (const std::system_error&) {
                break;
            }
        }
        readEvery(0);
        for (std::thread& thread : threads)
            thread.join();
        for (unsigned rest = started; rest < lanes; ++rest)
            readEvery(rest);
    }

    size_t Count() const { return names_.empty() ? 0 : values_.size() / names_.size(); }

    // The i-th configuration's attributes; a name not read is read by read.
    template <typename Read> Attribute Of(size_t i, const Read& read) const {
        return [this, i, read](int name) {
            const auto found = std::find(names_.begin(), names_.end(), name);
            return found == names_.end() ? read(static_cast<int>(i), name)
                                         : values_[i * names_.size() + size_t(found - names_.begin())];
        };
    }

  private:
    std::vector<int> names_;
    std::vector<int> values_;
};

// The X visuals of screen GLX renders to, in the server's order.
std::vector<ConfigRow> Visuals(Display* display, int screen) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    int count = 0;
    const XFreed<XVisualInfo> visuals(XGetVisualInfo(display, VisualScreenMask, &wanted, &count),
                                      &XFree);
    if (!visuals)
        return {};
    const auto read = [&](int i, int name) {
        int value = 0;
        return glXGetConfig(display, &visuals.get()[i], name, &value) == Success ? value : 0;
    };
    const AttributeBlocks blocks(count, {GLX_USE_GL}, read);
    std::vector<ConfigRow> rows;
    for (size_t i = 0; i < blocks.Count(); ++i) {
        const XVisualInfo& visual = visuals.get()[i];
        const Attribute attribute = blocks.Of(i, read);
        if (!attribute(GLX_USE_GL))
            continue;
        rows.push_back(ConfigOf(static_cast<long long>(visual.visualid),
                                static_cast<long long>(visual.visualid), visual.depth,
                                VisualClass(visual.c_class), attribute));
    }
    return rows;
}

// The depth of each X visual of screen, by its ID: asked once, not for each
// FBConfig (glXGetVisualFromFBConfig searches the configurations, then the
// visuals, each time).
std::map<VisualID, int> VisualDepths(Display* display, int screen) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    int count = 0;
    const XFreed<XVisualInfo> visuals(XGetVisualInfo(display, VisualScreenMask, &wanted, &count),
                                      &XFree);
    std::map<VisualID, int> depths;
    for (int i = 0; visuals && i < count; ++i)
        depths.emplace(visuals.get()[i].visualid, visuals.get()[i].depth);
    return depths;
}

// Every FBConfig of screen, in GLX's order.
std::vector<ConfigRow> FbConfigs(Display* display, int screen) {
    const std::map<VisualID, int> depths = VisualDepths(display, screen);
    int count = 0;
    const XFreed<GLXFBConfig> configs(glXGetFBConfigs(display, screen, &count), &XFree);
    if (!configs)
        return {};
    const auto read = [&](int i, int name) {
        int value = 0;
        return glXGetFBConfigAttrib(display, configs.get()[i], name, &value) == Success ? value
                                                                                         : 0;
    };
    const AttributeBlocks blocks(count, {GLX_FBCONFIG_ID, GLX_VISUAL_ID, GLX_X_VISUAL_TYPE}, read);
    std::vector<ConfigRow> rows;
    rows.reserve(blocks.Count());
    for (size_t i = 0; i < blocks.Count(); ++i) {
        const Attribute attribute = blocks.Of(i, read);
        const VisualID visual = static_cast<VisualID>(attribute(GLX_VISUAL_ID));
        const auto depth = depths.find(visual);
        rows.push_back(ConfigOf(attribute(GLX_FBCONFIG_ID), static_cast<long long>(visual),
                                depth == depths.end() ? 0 : depth->second,
                                GlxVisualClass(attribute(GLX_X_VISUAL_TYPE)), attribute));
    }
    return rows;
}

} // namespace

GlxLayerFacts GlxLayer(Display* display, int screen) {
    GlxLayerFacts glx;
    glx.display = DisplayString(display);
    glx.screen = screen;
    glx.directRendering = glXIsDirect(display, glXGetCurrentContext());
    if (!glx.directRendering && GLDriver::IndirectRenderingAsked())
        glx.indirectReason = "LIBGL_ALWAYS_INDIRECT is set";
    glx.serverVendor = TextOf(glXQueryServerString(display, screen, GLX_VENDOR));
    glx.serverVersion = TextOf(glXQueryServerString(display, screen, GLX_VERSION));
    glx.serverExtensions = ExtensionNames(glXQueryServerString(display, screen, GLX_EXTENSIONS));
    glx.clientVendor = TextOf(glXGetClientString(display, GLX_VENDOR));
    glx.clientVersion = TextOf(glXGetClientString(display, GLX_VERSION));
    glx.clientExtensions = ExtensionNames(glXGetClientString(display, GLX_EXTENSIONS));
    int major = 0, minor = 0;
    if (glXQueryVersion(display, &major, &minor))
        glx.version = std::to_string(major) + "." + std::to_string(minor);
    glx.extensions = ExtensionNames(glXQueryExtensionsString(display, screen));
    glx.visuals = Visuals(display, screen);
    glx.fbconfigs = FbConfigs(display, screen);
    return glx;
}
