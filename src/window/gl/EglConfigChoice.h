#pragma once
// Steering Qt's EGL on X11 (its xcb_egl integration, which it takes where the
// X server has no GLX) to the configuration closest to a request. Qt's own
// choice there wants the colour sizes exactly: on a 16-bit server it finds no
// configuration for 8/8/8/8, gives up the depth buffer, or ends with none
// and an OpenGL ES context, though EGL offers desktop OpenGL at 5/6/5 with
// 32 depth bits.

#include <EGL/egl.h>
#include <QSurfaceFormat>

// request, or, when Qt runs on X11 through EGL and no configuration for
// desktop OpenGL windows matches it exactly, request with the colour, depth
// and stencil of the offered configuration closest to it.
QSurfaceFormat ClosestEglFormat(const QSurfaceFormat& request);
