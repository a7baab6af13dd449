#pragma once
// A framebuffer request of the GL binding in plain bits, as the platform is asked for it.

#include "ConfigChoice.h"
#include "OpenGL12.h"

// The bits request asks for, read from the surface format the binding builds
// of it; accumulation bits are split evenly over the four channels.
FramebufferBits RequestedFramebuffer(const OpenGL12::TRCRequest& request);

// The colour, depth and stencil sizes and the buffering of a surface format;
// a size Qt was not asked for counts as 0 bits.
FramebufferBits BitsOfFormat(const QSurfaceFormat& format);
