#pragma once
// What the OpenGL implementation answers to the pages' queries, owned: it
// outlives the context that answered. A query that writes nothing leaves 0.

#include <optional>
#include <string>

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

// Everything the three pages show.
struct GLFacts {
    VersionFacts version;
    BufferFacts buffer;
    MiscFacts misc;
};
