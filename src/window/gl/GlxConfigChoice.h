#pragma once
// Steering Qt's GLX to the framebuffer configuration closest to a request.
// Qt's own fallback, when the exact request cannot be met, gives up double
// buffering and the depth buffer before it gives up colour sizes: on a 16-bit
// X server it would pick a single-buffered configuration without depth,
// though a double-buffered one with 32 depth bits exists.

#include <QSurfaceFormat>

// request, or, when Qt runs on X11 through GLX and no configuration for
// windows matches it exactly, request with the colour, depth, stencil and
// buffering of the offered configuration closest to it.
QSurfaceFormat ClosestGlxFormat(const QSurfaceFormat& request);
