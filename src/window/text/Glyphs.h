#pragma once
// A glyph as a monochrome bitmap, and the glyphs of a Windows-1252 glyph set:
// what the font's rasteriser delivers and the composition of strings reads.

#include <array>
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
