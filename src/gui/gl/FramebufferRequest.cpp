/*
 * Reads a request's bits back from the surface format built from it, then adds accumulation and
 * auxiliary buffers, for which QSurfaceFormat has no fields.
 */
#include "FramebufferRequest.h"

#include <algorithm>

namespace {

// Qt leaves a size it was not asked for at -1: nothing asked is 0 bits.
int Bits(int size) {
    return std::max(0, size);
}

} // namespace

FramebufferBits BitsOfFormat(const QSurfaceFormat& format) {
    FramebufferBits bits;
    bits.red = Bits(format.redBufferSize());
    bits.green = Bits(format.greenBufferSize());
    bits.blue = Bits(format.blueBufferSize());
    bits.alpha = Bits(format.alphaBufferSize());
    bits.depth = Bits(format.depthBufferSize());
    bits.stencil = Bits(format.stencilBufferSize());
    // Only an explicit DoubleBuffer counts: Qt's default and triple-buffered behaviours give false
    // here.
    bits.doubleBuffered = format.swapBehavior() == QSurfaceFormat::DoubleBuffer;
    return bits;
}

FramebufferBits RequestedFramebuffer(const OpenGL12::TRCRequest& request) {
    FramebufferBits bits = BitsOfFormat(
        OpenGL12::PixelFormatRequest(request.options, request.colorBits, request.stencilBits));
    // Integer division drops any remainder: 64 bits give 16 per channel, 30 give 7.
    const int accumPerChannel = request.accumBits / 4;
    bits.accumRed = bits.accumGreen = bits.accumBlue = bits.accumAlpha = accumPerChannel;
    bits.auxBuffers = request.auxBuffers;
    return bits;
}
