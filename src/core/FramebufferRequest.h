#pragma once
// A framebuffer request in the binding's terms, and the bits it asks for.

#include "Facts.h"

namespace OpenGL12 {

enum TRCOption : unsigned {
    opDoubleBuffered = 1u << 0,
};
using TRCOptions = unsigned;

struct TRCRequest {
    TRCOptions options;
    int colorBits, stencilBits, accumBits, auxBuffers, layer;
};

// What the main window asks for, and the facts probe with it: double-buffered
// RGBA with 32 colour bits, 32 depth bits, no stencil, accumulation or
// auxiliary buffers, main plane.
constexpr TRCRequest kWindowFramebuffer{opDoubleBuffered, 32, 0, 0, 0, 0};

} // namespace OpenGL12

// The bits request asks for: 32 colour bits are 8/8/8/8, 24 are 8/8/8 and 16
// are 5/6/5 (other counts ask for no particular colour size); depth is always
// 32 bits; accumulation bits are split evenly over the four channels.
FramebufferBits RequestedFramebuffer(const OpenGL12::TRCRequest& request);
