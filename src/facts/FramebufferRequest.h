#pragma once
// A framebuffer request, and the bits it asks for.

#include "Facts.h"

struct FramebufferRequest {
    int colorBits;
    int stencilBits;
    bool doubleBuffered;
};

// What the main window asks for, and the facts probe with it: double-buffered
// RGBA with 32 colour bits, 32 depth bits, no stencil, accumulation or
// auxiliary buffers.
constexpr FramebufferRequest kWindowFramebuffer{32, 0, true};

// The bits request asks for: 32 colour bits are 8/8/8/8, 24 are 8/8/8 and 16
// are 5/6/5 (other counts ask for no particular colour size); depth is always
// 32 bits; no accumulation or auxiliary buffers.
FramebufferBits RequestedFramebuffer(const FramebufferRequest& request);
