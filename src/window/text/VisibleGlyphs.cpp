#include "VisibleGlyphs.h"

#include <algorithm>
#include <cmath>

std::optional<GlyphSetMetrics> MeasureGlyphSet(const GlyphTable& glyphs) {
    GlyphSetMetrics metrics;
    for (size_t code = 0; code < glyphs.size(); ++code) {
        const GlyphBitmap& glyph = glyphs[code];
        if (glyph.advance < 0)
            return std::nullopt;
        metrics.advance[code] = glyph.advance;
        if (glyph.width > 0 && glyph.rows > 0)
            metrics.minLeft = std::min(metrics.minLeft, glyph.left);
    }
    return metrics;
}

std::size_t GlyphsBeforeEdge(const GlyphSetMetrics& metrics, const unsigned char* text,
                             std::size_t length, double penX, int rightEdge) {
    // A pen that is not a finite number (the raster position of a view with
    // no area) places no glyph at any pixel.
    if (!std::isfinite(penX))
        return 0;
    // A glyph's first column is floor(pen + left), give or take the rounding
    // of the pen, which the driver keeps in single precision: one pixel of
    // room covers it.
    const double lastUsefulPen = rightEdge + 1.0 - metrics.minLeft;
    double pen = penX;
    for (std::size_t i = 0; i < length; ++i) {
        if (pen >= lastUsefulPen)
            return i;
        pen += metrics.advance[text[i]];
    }
    return length;
}
