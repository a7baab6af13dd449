/*
 * Merges the glyph bitmaps of a string into one bitmap and tells whether drawing that one at a
 * given raster position does the same as drawing the glyphs in turn. Composing walks the pen
 * through the text, takes the box around the inked glyphs and copies their set bits into it. The
 * check then replays the pen in single precision against the places recorded while composing, so
 * its answer holds for one raster position only.
 */
#include "StringBitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

bool HasPixels(const GlyphBitmap& glyph) {
    return glyph.width > 0 && glyph.rows > 0;
}

// Rows are padded to whole bytes: a width of 9 gives (9 + 7) / 8 = 2 bytes.
size_t RowBytes(int width) {
    return (static_cast<size_t>(width) + 7) / 8;
}

// The leftmost pixel of a byte is its highest bit: column 10 lies in byte 1 under the mask 0x80 >>
// 2 = 0x20.
bool BitAt(const GlyphBitmap& glyph, int column, int row) {
    const unsigned char byte = glyph.bits[row * RowBytes(glyph.width) + column / 8];
    return (byte & (0x80 >> (column % 8))) != 0;
}

// Adds the bit with OR, so where glyphs overlap the pixels set by earlier ones stay.
void SetBit(GlyphBitmap& bitmap, int column, int row) {
    bitmap.bits[row * RowBytes(bitmap.width) + column / 8] |=
        static_cast<unsigned char>(0x80 >> (column % 8));
}

// Each glyph's place relative to the first pen position and the baseline.
std::vector<ComposedGlyph> PlaceGlyphs(const GlyphTable& glyphs, const unsigned char* text,
                                       size_t length, int& advance) {
    std::vector<ComposedGlyph> placed(length);
    advance = 0;
    for (size_t i = 0; i < length; ++i) {
        const GlyphBitmap& glyph = glyphs[text[i]];
        ComposedGlyph& p = placed[i];
        p.advance = glyph.advance;
        p.inked = HasPixels(glyph);
        p.left = glyph.left;
        // A glyph with top 9 and 12 rows has its bottom at -3, three rows below the baseline.
        p.bottom = glyph.top - glyph.rows;
        p.column = advance + glyph.left;
        advance += glyph.advance;
    }
    return placed;
}

} // namespace

StringBitmap ComposeString(const GlyphTable& glyphs, const unsigned char* text,
                           std::size_t length) {
    StringBitmap composed;
    GlyphBitmap& bitmap = composed.bitmap;
    bitmap.present = true;
    composed.glyphs = PlaceGlyphs(glyphs, text, length, bitmap.advance);

    int minColumn = INT_MAX, maxColumn = INT_MIN, minRow = INT_MAX, maxRow = INT_MIN;
    for (size_t i = 0; i < length; ++i) {
        const ComposedGlyph& p = composed.glyphs[i];
        if (!p.inked)
            continue;
        const GlyphBitmap& glyph = glyphs[text[i]];
        minColumn = std::min(minColumn, p.column);
        maxColumn = std::max(maxColumn, p.column + glyph.width);
        minRow = std::min(minRow, p.bottom);
        maxRow = std::max(maxRow, p.bottom + glyph.rows);
    }
    // With no inked glyph the extremes keep their start values, INT_MAX and INT_MIN, and no size
    // may be computed from them.
    if (minColumn > maxColumn)
        return composed; // nothing inked: the pen moves, no pixel is set

    bitmap.width = maxColumn - minColumn;
    bitmap.rows = maxRow - minRow;
    bitmap.left = minColumn;
    bitmap.top = maxRow;
    bitmap.bits.assign(RowBytes(bitmap.width) * bitmap.rows, 0);
    for (size_t i = 0; i < length; ++i) {
        ComposedGlyph& p = composed.glyphs[i];
        if (!p.inked)
            continue;
        // Moves the places from pen and baseline to the corner of the box, so that no index passed
        // to SetBit is negative.
        p.column -= minColumn;
        p.row = p.bottom - minRow;
        const GlyphBitmap& glyph = glyphs[text[i]];
        for (int row = 0; row < glyph.rows; ++row)
            for (int column = 0; column < glyph.width; ++column)
                if (BitAt(glyph, column, row))
                    SetBit(bitmap, p.column + column, p.row + row);
    }
    return composed;
}

int BitmapCorner(float raster, float origin) {
    // The driver adds a small epsilon before flooring, all in float.
    const float epsilon = 0.0001f;
    const float corner = (raster + epsilon) - origin;
    return static_cast<int>(std::floor(corner));
}

bool PlacesLikeItsGlyphs(const StringBitmap& composed, float rasterX, float rasterY) {
    const GlyphBitmap& bitmap = composed.bitmap;
    // Converting the floor of an infinity or NaN to int is undefined, so such positions are
    // refused first.
    if (!std::isfinite(rasterX) || !std::isfinite(rasterY))
        return false;
    const int column = BitmapCorner(rasterX, static_cast<float>(-bitmap.left));
    const int row = BitmapCorner(rasterY, static_cast<float>(bitmap.rows - bitmap.top));
    float pen = rasterX;
    for (const ComposedGlyph& glyph : composed.glyphs) {
        if (glyph.inked &&
            (BitmapCorner(pen, static_cast<float>(-glyph.left)) != column + glyph.column ||
             BitmapCorner(rasterY, static_cast<float>(-glyph.bottom)) != row + glyph.row))
            return false;
        // Added up in float, glyph by glyph, because each sum may round; far from zero the pen can
        // drift from the whole-pixel offsets.
        pen += static_cast<float>(glyph.advance);
    }
    return pen == rasterX + static_cast<float>(bitmap.advance);
}
