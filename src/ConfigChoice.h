#pragma once
// Choosing among the framebuffer configurations a platform offers the one
// closest to what the window asks for. Needs no GL.

#include <cstddef>
#include <vector>

// The bits of a framebuffer, asked for or offered.
struct FramebufferBits {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0;
    int stencil = 0;
    int accumRed = 0, accumGreen = 0, accumBlue = 0, accumAlpha = 0;
    int auxBuffers = 0;
    bool doubleBuffered = false;

    bool operator==(const FramebufferBits& other) const;
};

// The index of the configuration in offered that comes closest to request:
// double buffering as asked first, then the most depth bits up to the request,
// then the colour sizes nearest the request, then the fewest bits beyond it in
// buffers not asked for (stencil, accumulation, auxiliary, surplus depth). Of
// equally close ones the earliest wins, so the platform's own order breaks
// ties. offered must not be empty.
std::size_t ClosestConfig(const FramebufferBits& request,
                          const std::vector<FramebufferBits>& offered);
