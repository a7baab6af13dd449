/*
 * Converts between Qt's surface format and plain framebuffer bits, so that a request can be
 * compared with what a platform offers. The closest offer is written over a copy of the request,
 * whose other attributes, such as profile and samples, stay as they were.
 */
#include "SurfaceFormatBits.h"

#include "ConfigChoice.h"

#include <algorithm>

namespace {

// Qt leaves a size it was not asked for at -1: nothing asked is 0 bits.
int Bits(int size) {
    return std::max(0, size);
}

} // namespace

QSurfaceFormat WithBits(QSurfaceFormat format, const FramebufferBits& bits) {
    format.setRedBufferSize(bits.red);
    format.setGreenBufferSize(bits.green);
    format.setBlueBufferSize(bits.blue);
    format.setAlphaBufferSize(bits.alpha);
    format.setDepthBufferSize(bits.depth);
    format.setStencilBufferSize(bits.stencil);
    format.setSwapBehavior(bits.doubleBuffered ? QSurfaceFormat::DoubleBuffer
                                               : QSurfaceFormat::SingleBuffer);
    return format;
}

FramebufferBits BitsOfFormat(const QSurfaceFormat& format) {
    FramebufferBits bits;
    bits.red = Bits(format.redBufferSize());
    bits.green = Bits(format.greenBufferSize());
    bits.blue = Bits(format.blueBufferSize());
    bits.alpha = Bits(format.alphaBufferSize());
    bits.depth = Bits(format.depthBufferSize());
    bits.stencil = Bits(format.stencilBufferSize());
    // A format left at Qt's default swap behaviour, or set to triple buffering, reads as
    // single-buffered.
    bits.doubleBuffered = format.swapBehavior() == QSurfaceFormat::DoubleBuffer;
    return bits;
}

QSurfaceFormat ClosestFormat(const QSurfaceFormat& request,
                             const std::vector<FramebufferBits>& offered) {
    if (offered.empty())
        return request; // Qt tells why no context can be had
    const FramebufferBits asked = BitsOfFormat(request);
    const FramebufferBits& closest = offered[ClosestConfig(asked, offered)];
    // An exact match returns the request untouched, so sizes left at -1 are not turned into 0.
    return closest == asked ? request : WithBits(request, closest);
}
