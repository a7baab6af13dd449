#pragma once
// Framebuffer bits for test tables: colour, depth, stencil and buffering by
// position, everything else 0.

#include "Facts.h"

inline FramebufferBits Bits(int red, int green, int blue, int alpha, int depth, int stencil,
                            bool doubleBuffered = false) {
    FramebufferBits bits;
    bits.red = red;
    bits.green = green;
    bits.blue = blue;
    bits.alpha = alpha;
    bits.depth = depth;
    bits.stencil = stencil;
    bits.doubleBuffered = doubleBuffered;
    return bits;
}
