#pragma once
// Framebuffer bits to and from Qt's surface format.

#include "Facts.h"

#include <QSurfaceFormat>

// format with the colour, depth and stencil sizes and the buffering of bits.
QSurfaceFormat WithBits(QSurfaceFormat format, const FramebufferBits& bits);

// The colour, depth and stencil sizes and the buffering of a surface format;
// a size Qt was not asked for counts as 0 bits.
FramebufferBits BitsOfFormat(const QSurfaceFormat& format);
