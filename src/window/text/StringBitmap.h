#pragma once
// A string of bitmap glyphs composed into one bitmap. Drawn with a single
// glBitmap it sets the pixels that its glyphs drawn one after another set,
// provided the driver puts every glyph where the composition assumes: that
// depends on the raster position (the driver keeps the pen in single
// precision), so it is checked for each position the string is drawn at.

#include "Glyphs.h"

#include <cstddef>
#include <vector>

// Where one glyph of the string lies in the composed bitmap.
struct ComposedGlyph {
    int advance = 0;    // pixels the pen moves on after it
    bool inked = false; // false: it sets no pixel (a blank, or no glyph at all)
    int left = 0;       // its own bitmap's left column, from its pen position
    int bottom = 0;     // its own bitmap's bottom row, from the baseline
    int column = 0;     // its bitmap's left column in the composed bitmap
    int row = 0;        // its bitmap's bottom row in the composed bitmap
};

struct StringBitmap {
    // The composed bitmap as a glyph of its own: left and top place it from
    // the first pen position, its advance is the sum of the glyphs' advances.
    GlyphBitmap bitmap;
    std::vector<ComposedGlyph> glyphs; // one per byte of the string
};

// The glyphs of text's bytes, each at its whole-pixel pen offset.
StringBitmap ComposeString(const GlyphTable& glyphs, const unsigned char* text, std::size_t length);

// The window column (or row) that a bitmap's first column (row) lands on when
// it is drawn at raster coordinate raster with an origin of origin pixels
// (glBitmap's xorig or yorig): the driver's rule, in single precision.
int BitmapCorner(float raster, float origin);

// True when drawing the composed bitmap at raster (x, y) sets the same pixels
// as drawing the glyphs one by one and moves the raster position just as far.
bool PlacesLikeItsGlyphs(const StringBitmap& composed, float rasterX, float rasterY);
