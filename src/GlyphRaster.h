#pragma once
// Monochrome glyph bitmaps of a system font for every Windows-1252 code,
// found through fontconfig and rendered hinted by FreeType.

#include <array>
#include <string>
#include <vector>

struct GlyphBitmap {
    bool present = false; // false: the font has no glyph for this code
    int width = 0;        // pixels
    int rows = 0;         // pixels
    int left = 0;         // from the pen position to the bitmap's left column
    int top = 0;          // from the baseline up to the bitmap's top row
    int advance = 0;      // pixels the pen moves on
    // Rows bottom-up, (width + 7) / 8 bytes each, most significant bit first:
    // the layout glBitmap takes with an unpack alignment of 1.
    std::vector<unsigned char> bits;
};

using GlyphTable = std::array<GlyphBitmap, 256>;

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// fontconfig's best match for the face name; throws std::runtime_error when
// no font is installed at all.
FontFile ResolveFont(const std::string& faceName);

// The glyphs at an em height of pixelHeight pixels (what a negative font
// height asks for on Windows: internal leading not counted).
GlyphTable RasterizeWindows1252(const std::string& faceName, int pixelHeight);
