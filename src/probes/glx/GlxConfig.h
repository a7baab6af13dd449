#pragma once
// Choosing a GLX framebuffer configuration for a window the way Qt's xcb GLX
// integration does, so that the facts come from the configuration the main
// window gets: the colour sizes asked for met exactly where one offers them,
// else the first that offers at least as much, and the request reduced step
// by step (deep colour to 8 bits, then single colour bits, single buffering,
// less depth, no alpha, less stencil) until a configuration is found.
// Includes Xlib's header: include it after Qt's.

#include "Facts.h"

#include <GL/glx.h>
#include <vector>

// A request for a configuration; a size of -1 is not asked for.
struct GlxRequest {
    int red = -1, green = -1, blue = -1, alpha = -1;
    int depth = -1, stencil = -1;
    int samples = -1;
    bool doubleBuffered = true;
    bool stereo = false;
};

// The request with the colour, depth, stencil sizes and buffering of bits.
GlxRequest RequestOf(const FramebufferBits& bits);

// The configuration for a window of request on screen, as Qt's
// qglx_findConfig chooses it; nullptr where none can be had at all.
GLXFBConfig FindGlxConfig(Display* display, int screen, GlxRequest request);

// request with the sizes a chosen configuration has, as Qt keeps them for
// the window's format (sample count where it has sample buffers, stereo).
GlxRequest GrantedRequest(Display* display, GLXFBConfig config, GlxRequest request);

// The bits of every configuration on screen that Qt can make an RGBA window of.
std::vector<FramebufferBits> OfferedForRgbaWindows(Display* display, int screen);

// Whether OfferedForRgbaWindows holds bits exactly: looked for among the few
// configurations GLX chooses for at least those sizes, without reading every
// configuration's attributes (hundreds, each read a linear search in the
// client library).
bool OffersExactly(Display* display, int screen, const FramebufferBits& bits);
