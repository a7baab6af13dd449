#pragma once
// Framebuffer bits to and from Qt's surface format, and the format closest
// to a request among those a platform offers.

#include "Facts.h"

#include <QSurfaceFormat>
#include <vector>

// format with the colour, depth and stencil sizes and the buffering of bits.
QSurfaceFormat WithBits(QSurfaceFormat format, const FramebufferBits& bits);

// The colour, depth and stencil sizes and the buffering of a surface format;
// a size Qt was not asked for counts as 0 bits.
FramebufferBits BitsOfFormat(const QSurfaceFormat& format);

// request, or, where offered has no exact match for it, request with the
// colour, depth, stencil and buffering of the offered configuration closest to
// it (the request itself where nothing is offered).
QSurfaceFormat ClosestFormat(const QSurfaceFormat& request,
                             const std::vector<FramebufferBits>& offered);
