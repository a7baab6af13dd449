#pragma once
// Which glyphs of a bitmap string can reach the visible area: glyph bitmaps
// are drawn from the raster position to the right, so once the pen is far
// enough past the right edge, no later glyph can put a pixel on screen.

#include "Glyphs.h"

#include <array>
#include <cstddef>
#include <optional>

// What a glyph set's glyphs span horizontally.
struct GlyphSetMetrics {
    std::array<int, 256> advance{}; // pixels the pen moves on, per code
    int minLeft = 0;                // leftmost column of any glyph, relative to the pen
};

// None when a glyph would move the pen to the left: then no later glyph is
// known to start further right.
std::optional<GlyphSetMetrics> MeasureGlyphSet(const GlyphTable& glyphs);

// How many leading glyphs of text can put a pixel left of the window column
// rightEdge when the first one is drawn at window x penX; the rest lie wholly
// at or past the edge. None when penX is not a finite number.
std::size_t GlyphsBeforeEdge(const GlyphSetMetrics& metrics, const unsigned char* text,
                             std::size_t length, double penX, int rightEdge);
