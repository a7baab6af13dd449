#pragma once
// What the current context of a display's window was made from.

#include "Facts.h"

class QOpenGLContext;

// The platform Qt runs on, a window surface, the window's framebuffer
// request, double buffering as GL reports it, and the EGL config or GLX
// FBConfig where the platform tells it. context must be current.
FactsOrigin WindowOrigin(QOpenGLContext* context);
