/*
 * Turns a colour, stencil and buffering request into FramebufferBits, splitting the colour total
 * into channels by fixed cases.
 */
#include "FramebufferRequest.h"

namespace {

void SetColour(FramebufferBits& bits, int red, int green, int blue, int alpha) {
    bits.red = red;
    bits.green = green;
    bits.blue = blue;
    bits.alpha = alpha;
}

} // namespace

FramebufferBits RequestedFramebuffer(const FramebufferRequest& request) {
    FramebufferBits bits;
    // Totals above 32 also give 8/8/8/8, while 30, say, matches no case and leaves the colour
    // fields untouched.
    if (request.colorBits >= 32)
        SetColour(bits, 8, 8, 8, 8);
    else if (request.colorBits == 24)
        SetColour(bits, 8, 8, 8, 0);
    else if (request.colorBits == 16)
        SetColour(bits, 5, 6, 5, 0);
    bits.depth = 32;
    bits.stencil = request.stencilBits;
    bits.doubleBuffered = request.doubleBuffered;
    return bits;
}
