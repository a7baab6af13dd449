/*
 * Turns a framebuffer request into a GLX configuration, and tells which configurations suit an
 * RGBA window. The search writes a request as a GLX attribute list, lets GLX choose candidates,
 * compares their colour sizes with the request, and starts again with a reduced request while none
 * is compatible. The other queries read configurations into FramebufferBits and keep those whose
 * visual suits. Nothing is kept between calls. Attribute reads throw Failure, so a caller must
 * expect that as well as an empty or null result.
 */
#include "GlxConfig.h"

#include "ConfigChoice.h"
#include "Messages.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Xlib and GLX allocate the arrays and visuals returned here, so XFree must release them, also
// when an attribute read throws halfway.
template <typename T> using XFreed = std::unique_ptr<T, decltype(&XFree)>;

int Attribute(Display* display, GLXFBConfig config, int attribute) {
    int value = 0;
    if (glXGetFBConfigAttrib(display, config, attribute, &value) != Success)
        throw Failure("OpenGL", "%1 failed", "glXGetFBConfigAttrib");
    return value;
}

// Qt's attribute list for a window of request (qglx_buildSpec).
std::vector<int> Spec(const GlxRequest& request) {
    // Colour sizes are raised to at least 1, so an unasked -1 still demands some red, green and
    // blue; an unasked alpha becomes 0, which any configuration meets.
    std::vector<int> spec{GLX_LEVEL,       0,
                          GLX_RENDER_TYPE, GLX_RGBA_BIT,
                          GLX_RED_SIZE,    std::max(1, request.red),
                          GLX_GREEN_SIZE,  std::max(1, request.green),
                          GLX_BLUE_SIZE,   std::max(1, request.blue),
                          GLX_ALPHA_SIZE,  std::max(0, request.alpha)};
    // Left out of the list, double buffering is "don't care" to GLX: clearing the flag widens the
    // choice rather than demanding a single buffer.
    if (request.doubleBuffered)
        spec.insert(spec.end(), {GLX_DOUBLEBUFFER, True});
    if (request.stereo)
        spec.insert(spec.end(), {GLX_STEREO, True});
    if (request.depth != -1)
        spec.insert(spec.end(), {GLX_DEPTH_SIZE, request.depth});
    if (request.stencil != -1)
        spec.insert(spec.end(), {GLX_STENCIL_SIZE, request.stencil});
    if (request.samples > 1)
        spec.insert(spec.end(), {GLX_SAMPLE_BUFFERS_ARB, 1, GLX_SAMPLES_ARB, request.samples});
    // None ends the list; GLX reads attribute pairs until it meets it.
    spec.insert(spec.end(), {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, None});
    return spec;
}

// One step less of what request asks for, in Qt's order (qglx_reduceFormat);
// false where nothing is left to give up.
bool Reduce(GlxRequest& r) {
    // Deep colour takes two calls: 10/10/10 with alpha 8 first becomes 10/10/10/2, then 8/8/8/2.
    // Every successful step lowers a size or clears a flag, which is what makes the caller's loop
    // end.
    if (std::max({r.red, r.green, r.blue}) > 8) {
        if (r.alpha > 2) {
            r.alpha = 2; // 10/10/10/2 first
            return true;
        }
        r.red = std::min(r.red, 8);
        r.green = std::min(r.green, 8);
        r.blue = std::min(r.blue, 8);
        return true;
    }
    // One channel per call, with a new search between: 8/8/8 becomes 1/8/8, then 1/1/8, then
    // 1/1/1.
    for (int* colour : {&r.red, &r.green, &r.blue})
        if (*colour > 1) {
            *colour = 1;
            return true;
        }
    if (r.doubleBuffered) {
        r.doubleBuffered = false;
        return true;
    }
    if (r.samples > 1) {
        // Halved, but to no more than 16: 64 goes to 16, then 8, 4, 2 and 1, where Spec stops
        // asking for multisampling.
        r.samples = std::min(16, r.samples / 2);
        return true;
    }
    // A depth of 32 goes to 24, then 1, then 0. An unasked -1 passes all three tests and stays
    // unasked.
    if (r.depth >= 32) {
        r.depth = 24;
        return true;
    }
    if (r.depth > 1) {
        r.depth = 1;
        return true;
    }
    if (r.depth > 0) {
        r.depth = 0;
        return true;
    }
    if (r.alpha > 0) {
        r.alpha = 0;
        return true;
    }
    if (r.stencil > 1) {
        r.stencil = 1;
        return true;
    }
    if (r.stencil > 0) {
        r.stencil = 0;
        return true;
    }
    if (r.stereo) {
        r.stereo = false;
        return true;
    }
    return false;
}

struct Colour {
    int red, green, blue, alpha;
};

// A candidate's colour sizes, its alpha as far as its visual holds it;
// nullopt where it has no visual.
std::optional<Colour> ColourOf(Display* display, GLXFBConfig config) {
    // Returns early without a visual, as there is then no depth to limit the alpha by.
    const XFreed<XVisualInfo> visual(glXGetVisualFromFBConfig(display, config), &XFree);
    if (!visual)
        return std::nullopt;
    Colour c{Attribute(display, config, GLX_RED_SIZE), Attribute(display, config, GLX_GREEN_SIZE),
             Attribute(display, config, GLX_BLUE_SIZE), Attribute(display, config, GLX_ALPHA_SIZE)};
    // Sometimes the visuals don't have a depth that includes the alpha channel.
    c.alpha = std::min(c.alpha, visual->depth - c.red - c.green - c.blue);
    return c;
}

// Each size asked for (not 0) compared with what is offered by compare.
template <typename Compare>
bool Meets(const Colour& asked, const Colour& offered, Compare compare) {
    // The offered size goes first, so greater_equal means "offers at least what is asked" and
    // equal_to means an exact match.
    const auto meets = [&](int a, int o) { return a == 0 || compare(o, a); };
    return meets(asked.red, offered.red) && meets(asked.green, offered.green) &&
           meets(asked.blue, offered.blue) && meets(asked.alpha, offered.alpha);
}

// 0 stands for a configuration without a visual, which ForRgbaWindows then refuses.
int VisualDepth(Display* display, GLXFBConfig config) {
    const XFreed<XVisualInfo> visual(glXGetVisualFromFBConfig(display, config), &XFree);
    return visual ? visual->depth : 0;
}

// What Qt can make an RGBA window of: it takes alpha bits only from a 32-bit
// visual (an alpha channel in a 30-bit visual leaves it with none at all).
bool ForRgbaWindows(Display* display, GLXFBConfig config) {
    if (!(Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) ||
        !(Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) ||
        !Attribute(display, config, GLX_X_RENDERABLE))
        return false;
    // The visual is fetched only after the cheaper attribute tests pass. Alpha 0 on a 24-bit
    // visual is accepted; alpha 2 on a 30-bit one is refused.
    const int visualDepth = VisualDepth(display, config);
    return visualDepth > 0 &&
           (Attribute(display, config, GLX_ALPHA_SIZE) == 0 || visualDepth == 32);
}

// Without a default case, a compiler can warn when an enumerator is added to ConfigAttribute but
// not here.
int GlxName(ConfigAttribute attribute) {
    switch (attribute) {
    case ConfigAttribute::Red:
        return GLX_RED_SIZE;
    case ConfigAttribute::Green:
        return GLX_GREEN_SIZE;
    case ConfigAttribute::Blue:
        return GLX_BLUE_SIZE;
    case ConfigAttribute::Alpha:
        return GLX_ALPHA_SIZE;
    case ConfigAttribute::Depth:
        return GLX_DEPTH_SIZE;
    case ConfigAttribute::Stencil:
        return GLX_STENCIL_SIZE;
    case ConfigAttribute::AccumRed:
        return GLX_ACCUM_RED_SIZE;
    case ConfigAttribute::AccumGreen:
        return GLX_ACCUM_GREEN_SIZE;
    case ConfigAttribute::AccumBlue:
        return GLX_ACCUM_BLUE_SIZE;
    case ConfigAttribute::AccumAlpha:
        return GLX_ACCUM_ALPHA_SIZE;
    case ConfigAttribute::AuxBuffers:
        return GLX_AUX_BUFFERS;
    case ConfigAttribute::DoubleBuffered:
        return GLX_DOUBLEBUFFER;
    }
    return GLX_RED_SIZE; // not reached: every attribute is named above
}

FramebufferBits BitsOf(Display* display, GLXFBConfig config) {
    return ReadConfigBits(
        [&](ConfigAttribute attribute) { return Attribute(display, config, GlxName(attribute)); });
}

} // namespace

// Samples and stereo keep their defaults, and accumulation and auxiliary buffers are dropped, as
// GlxRequest has no place for them.
GlxRequest RequestOf(const FramebufferBits& bits) {
    GlxRequest request;
    request.red = bits.red;
    request.green = bits.green;
    request.blue = bits.blue;
    request.alpha = bits.alpha;
    request.depth = bits.depth;
    request.stencil = bits.stencil;
    request.doubleBuffered = bits.doubleBuffered;
    return request;
}

// The request is taken by value, so reducing it leaves the caller's untouched.
GLXFBConfig FindGlxConfig(Display* display, int screen, GlxRequest request) {
    GLXFBConfig first = nullptr;
    do {
        const std::vector<int> spec = Spec(request);
        int count = 0;
        const XFreed<GLXFBConfig> configs(glXChooseFBConfig(display, screen, spec.data(), &count),
                                          &XFree);
        // Remembered from the earliest round that returned anything, as the last resort when no
        // candidate in any round is compatible. The handle stays usable after XFree, which
        // releases only the array.
        if (!first && configs && count > 0)
            first = configs.get()[0];
        // Taken from the request as reduced so far; -1 becomes 0, which Meets ignores.
        const Colour asked{std::max(0, request.red), std::max(0, request.green),
                           std::max(0, request.blue), std::max(0, request.alpha)};
        GLXFBConfig compatible = nullptr;
        for (int i = 0; configs && i < count; ++i) {
            const GLXFBConfig candidate = configs.get()[i];
            const std::optional<Colour> offered = ColourOf(display, candidate);
            if (!offered || !Meets(asked, *offered, std::greater_equal<int>()))
                continue;
            if (!compatible) // the first compatible one the server offers
                compatible = candidate;
            // GLX sorts larger colour sizes first, so a 10-bit configuration can precede the 8-bit
            // one asked for. The scan therefore goes on past the first compatible candidate,
            // looking for an exact one.
            if (Meets(asked, *offered, std::equal_to<int>()))
                return candidate;
        }
        if (compatible)
            return compatible;
    } while (Reduce(request));
    return first;
}

GlxRequest GrantedRequest(Display* display, GLXFBConfig config, GlxRequest request) {
    request.red = Attribute(display, config, GLX_RED_SIZE);
    request.green = Attribute(display, config, GLX_GREEN_SIZE);
    request.blue = Attribute(display, config, GLX_BLUE_SIZE);
    request.alpha = Attribute(display, config, GLX_ALPHA_SIZE);
    request.depth = Attribute(display, config, GLX_DEPTH_SIZE);
    request.stencil = Attribute(display, config, GLX_STENCIL_SIZE);
    // Without sample buffers the requested sample count stays as it was; doubleBuffered is never
    // updated here.
    if (Attribute(display, config, GLX_SAMPLE_BUFFERS_ARB))
        request.samples = Attribute(display, config, GLX_SAMPLES_ARB);
    request.stereo = Attribute(display, config, GLX_STEREO) != 0;
    return request;
}

std::vector<FramebufferBits> OfferedForRgbaWindows(Display* display, int screen) {
    int count = 0;
    const XFreed<GLXFBConfig> configs(glXGetFBConfigs(display, screen, &count), &XFree);
    std::vector<FramebufferBits> offered;
    for (int i = 0; configs && i < count; ++i)
        if (ForRgbaWindows(display, configs.get()[i]))
            offered.push_back(BitsOf(display, configs.get()[i]));
    return offered;
}

bool OffersExactly(Display* display, int screen, const FramebufferBits& bits) {
    // Sizes are minimums to glXChooseFBConfig: the exact ones are among those it returns.
    const std::pair<int, int> wanted[] = {
        {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT},
        {GLX_RENDER_TYPE, GLX_RGBA_BIT},
        {GLX_X_RENDERABLE, True},
        {GLX_DOUBLEBUFFER, bits.doubleBuffered},
        {GLX_RED_SIZE, bits.red},
        {GLX_GREEN_SIZE, bits.green},
        {GLX_BLUE_SIZE, bits.blue},
        {GLX_ALPHA_SIZE, bits.alpha},
        {GLX_DEPTH_SIZE, bits.depth},
        {GLX_STENCIL_SIZE, bits.stencil},
        {GLX_ACCUM_RED_SIZE, bits.accumRed},
        {GLX_ACCUM_GREEN_SIZE, bits.accumGreen},
        {GLX_ACCUM_BLUE_SIZE, bits.accumBlue},
        {GLX_ACCUM_ALPHA_SIZE, bits.accumAlpha},
        {GLX_AUX_BUFFERS, bits.auxBuffers},
    };
    std::vector<int> spec;
    // Flattens the pairs into the name, value sequence GLX expects.
    for (const auto& [name, value] : wanted)
        spec.insert(spec.end(), {name, value});
    spec.push_back(None);
    int count = 0;
    const XFreed<GLXFBConfig> configs(glXChooseFBConfig(display, screen, spec.data(), &count),
                                      &XFree);
    // ForRgbaWindows is applied again because the attribute list cannot express its rule tying
    // alpha to a 32-bit visual; the comparison then drops configurations with larger sizes than
    // asked.
    for (int i = 0; configs && i < count; ++i)
        if (ForRgbaWindows(display, configs.get()[i]) && BitsOf(display, configs.get()[i]) == bits)
            return true;
    return false;
}
