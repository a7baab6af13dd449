#pragma once
// What the OpenGL implementation answers to the pages' queries, owned: it
// outlives the context that answered. A query that writes nothing leaves 0.

#include <optional>
#include <string>
#include <tuple>

// The answers of glGetString, byte for byte; nullopt where it gave none.
struct VersionFacts {
    std::optional<std::string> vendor;
    std::optional<std::string> renderer;
    std::optional<std::string> version;
    std::optional<std::string> extensions;
};

// The bit depths of the framebuffer the context was granted.
struct BufferFacts {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0;
    int stencil = 0;
    int accumRed = 0, accumGreen = 0, accumBlue = 0, accumAlpha = 0;
    int auxBuffers = 0;
};

struct MiscFacts {
    float lineWidthRange[2] = {0.0f, 0.0f};
    float lineWidthGranularity = 0.0f;
    int maxLights = 0;
    int maxModelviewStackDepth = 0;
    int maxProjectionStackDepth = 0;
    int auxBuffers = 0;
};

// The bits of a framebuffer, asked for or offered: the granted bits' kind,
// and whether it is double-buffered.
struct FramebufferBits : BufferFacts {
    bool doubleBuffered = false;

    bool operator==(const FramebufferBits& o) const {
        return std::tie(red, green, blue, alpha, depth, stencil, accumRed, accumGreen, accumBlue,
                        accumAlpha, auxBuffers, doubleBuffered) ==
               std::tie(o.red, o.green, o.blue, o.alpha, o.depth, o.stencil, o.accumRed,
                        o.accumGreen, o.accumBlue, o.accumAlpha, o.auxBuffers, o.doubleBuffered);
    }
};

// What the facts were taken from, and what the pages do not show of the
// framebuffer: the request beside the granted double buffering and config.
struct FactsOrigin {
    std::string platform; // xcb, wayland, surfaceless or device
    std::string surface;  // window or pbuffer
    FramebufferBits requested;
    bool doubleBuffered = false; // granted
    std::optional<int> configId; // the EGL config or GLX FBConfig, where the platform tells
};

// Everything the three pages show, and where it was taken from.
struct GLFacts {
    VersionFacts version;
    BufferFacts buffer;
    MiscFacts misc;
    FactsOrigin origin;
};
