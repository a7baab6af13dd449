#pragma once
// The GLX layer of an X display as GLX tells it: direct rendering, the
// server's and the client library's strings, the version and extensions in
// effect, and every visual and FBConfig with all their columns.
// Includes Xlib's header: include it after Qt's.

#include "Facts.h"

#include <GL/glx.h>

// The GLX layer of screen on display, with a GLX context current.
GlxLayerFacts GlxLayer(Display* display, int screen);
