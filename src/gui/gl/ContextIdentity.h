#pragma once
// Which device and driver a context runs on, as far as the platform tells:
// GLX_MESA_query_renderer on X11, EGL_MESA_query_driver and the EGL device
// behind the display through EGL, and every device EGL enumerates. What the
// platform does not tell stays nullopt.

#include "Facts.h"

#include <EGL/egl.h>

// The current GLX context's renderer on the X display (an Xlib Display*) and
// screen; nothing but the EGL devices where GLX_MESA_query_renderer is missing.
IdentityFacts GlxIdentity(void* xDisplay, int screen);

// The identity of an initialised EGL display: its driver, its device and
// every device EGL enumerates, the display's marked in use.
IdentityFacts EglIdentity(EGLDisplay display);
