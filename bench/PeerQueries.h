#pragma once
// What the plain peers (HeadlessPeer.cpp, X11Peer.cpp) ask alike, each
// answer printed to out so that nothing asked can be dropped: a current
// context's facts and the EGL layer. Nothing of the program's own code, no Qt.

#include <EGL/egl.h>
#include <cstdio>

using GlFunction = void (*)();
// Finds a GL entry point by name: eglGetProcAddress, or GLX's through a wrapper.
using GlLookup = GlFunction (*)(const char* name);

// The current context's strings, context flags and profile (desktop), its
// extensions, the limits table's queries for desktop OpenGL or OpenGL ES,
// and what lies beyond them: compressed formats, shading-language versions,
// binary formats, SPIR-V extensions and the UUIDs.
void PrintContext(FILE* out, bool desktop, GlLookup lookup);

// The memory GL_NVX_gpu_memory_info and GL_ATI_meminfo tell, where offered.
void PrintMemory(FILE* out, GlLookup lookup);

// The current surface's framebuffer as the program reports it: colour, depth,
// stencil, accumulation and auxiliary buffers, and double buffering.
void PrintFramebuffer(FILE* out);

// The driver's name a display tells (EGL_MESA_query_driver).
void PrintDriverName(FILE* out, EGLDisplay display);

// Every EGL device: its extensions, its DRM render node and its driver, as a
// display on it tells (inUse where it is on that device, else one initialised
// for it; EGL_NO_DISPLAY where none is in use).
void PrintDevices(FILE* out, EGLDisplay inUse);

// The EGL layer as eglinfo asks it: the client extensions, then on each
// platform (x11 on x11Display where it is given, gbm, surfaceless, the first
// device) the display's strings, its driver and every configuration's
// attributes.
void PrintEglLayer(FILE* out, void* x11Display);
