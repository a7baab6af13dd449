#pragma once
// What the three information pages say: the query results turned into the
// strings to draw, their glyph set and their world position. Needs no GL.

#include <cstdint>
#include <string>
#include <vector>

enum class GlyphSize { Small, Large };

// One PrintAt call: a headline, a label or a value, as Windows-1252 bytes.
struct TextItem {
    GlyphSize glyphs;
    double x;
    double y;
    std::string text;

    bool operator==(const TextItem& other) const {
        return glyphs == other.glyphs && x == other.x && y == other.y && text == other.text;
    }
};

// A page in drawing order: the headline, then label and value of each row, top to bottom.
using Page = std::vector<TextItem>;

// Answers of glGetString; each may be null.
struct VersionFacts {
    const char* vendor = nullptr;
    const char* renderer = nullptr;
    const char* version = nullptr;
    const char* extensions = nullptr;
};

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

Page VersionPage(const VersionFacts& facts);
Page BufferPage(const BufferFacts& facts);
Page MiscPage(const MiscFacts& facts);
