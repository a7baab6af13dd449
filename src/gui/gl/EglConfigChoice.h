#pragma once
// Steering Qt's EGL on X11 (its xcb_egl integration, which it takes where the
// X server has no GLX) to the configuration closest to a request. Qt's own
// choice there wants the colour sizes exactly: on a 16-bit server it finds no
// configuration for 8/8/8/8, gives up the depth buffer, or ends with none
// and an OpenGL ES context, though EGL offers desktop OpenGL at 5/6/5 with
// 32 depth bits.

#include "Facts.h"

#include <EGL/egl.h>
#include <QSurfaceFormat>

// The bits of an EGL configuration. EGL names no accumulation or auxiliary
// buffers (they read as 0) and no single buffering: a configuration for
// windows draws to a back buffer; one for pbuffers has one colour buffer.
FramebufferBits EglConfigBits(EGLDisplay display, EGLConfig config, bool forWindows);

// One attribute of an EGL configuration; throws where EGL cannot tell it.
EGLint EglConfigAttribute(EGLDisplay display, EGLConfig config, EGLint name);

// request, or, when Qt runs on X11 through EGL and no configuration for
// desktop OpenGL windows matches it exactly, request with the colour, depth
// and stencil of the offered configuration closest to it.
QSurfaceFormat ClosestEglFormat(const QSurfaceFormat& request);
