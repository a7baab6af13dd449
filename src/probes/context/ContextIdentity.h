#pragma once
// Which device and driver a context runs on, as far as the platform tells:
// GLX_MESA_query_renderer on X11, EGL_MESA_query_driver and the EGL device
// behind the display through EGL, and every device EGL enumerates. What the
// platform does not tell stays nullopt.

#include "Facts.h"

#include <EGL/egl.h>

// What GLX_MESA_query_renderer tells of the current GLX context's renderer
// on the X display (an Xlib Display*) and screen, added to identity; nothing
// where it is missing.
void AddGlxRendererQuery(void* xDisplay, int screen, IdentityFacts& identity);

// Every device EGL enumerates, none of them known to be in use.
std::vector<EglDeviceFacts> EglDeviceList();

// The identity of an initialised EGL display: its driver, its device and
// every device EGL enumerates, the display's marked in use.
IdentityFacts EglIdentity(EGLDisplay display);
