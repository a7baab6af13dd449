#pragma once
// Choosing among the framebuffer configurations a platform offers the one
// closest to what the window asks for. Needs no GL.

#include "Facts.h"

#include <cstddef>
#include <functional>
#include <vector>

// The index of the configuration in offered that comes closest to request:
// double buffering as asked first, then the most depth bits up to the request,
// then the colour sizes nearest the request, then the fewest bits beyond it in
// buffers not asked for (stencil, accumulation, auxiliary, surplus depth). Of
// equally close ones the earliest wins, so the platform's own order breaks
// ties. offered must not be empty.
std::size_t ClosestConfig(const FramebufferBits& request,
                          const std::vector<FramebufferBits>& offered);

// A configuration's sizes as GLX and EGL both name them.
enum class ConfigAttribute {
    Red,
    Green,
    Blue,
    Alpha,
    Depth,
    Stencil,
    AccumRed,
    AccumGreen,
    AccumBlue,
    AccumAlpha,
    AuxBuffers,
    DoubleBuffered,
};

// The bits of one configuration, each read through attribute (which throws
// where the platform cannot tell).
FramebufferBits ReadConfigBits(const std::function<int(ConfigAttribute)>& attribute);
