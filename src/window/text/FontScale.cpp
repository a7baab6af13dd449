/*
 * Scales font sizes to device pixels and tells which ratios are usable.
 */
#include "FontScale.h"

#include <QtGlobal>
#include <cmath>

int ScaledFontSize(int size, double devicePixelRatio) {
    return qRound(size * devicePixelRatio);
}

bool SensibleGlyphScale(int size, double devicePixelRatio, int largest) {
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0)
        return false;
    // Stays a double, since 12 at a ratio of 1e9 overflows an int.
    const double scaled = std::round(size * devicePixelRatio);
    return scaled >= 1 && scaled <= largest;
}
