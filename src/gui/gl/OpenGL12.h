#pragma once
// Our thin binding between the program and the platform's OpenGL: a
// rendering context with a requested framebuffer on a native window, made
// current, swapped and deleted. Failures raise EOpenGLException.

#include "Messages.h"

#include <QSurfaceFormat>

class QOpenGLContext;
class QWindow;

// The binding's failures: the program's one failure type, under the name
// the binding gives it.
using EOpenGLException = Failure;

namespace OpenGL12 {

using HDC = QWindow*;          // the window a context draws to
using HGLRC = QOpenGLContext*; // a rendering context; null for none

enum TRCOption : unsigned {
    opDoubleBuffered = 1u << 0,
    opGDI = 1u << 1,
    opStereo = 1u << 2,
};
using TRCOptions = unsigned;

// Prepares the process for GL work: floating-point exceptions masked, so that
// degenerate views yield infinities and NaNs instead of traps.
bool InitOpenGL();

// The framebuffer asked for: RGBA with the given colour bits (32 = 8/8/8/8),
// depth 32, the given stencil bits, no multisampling, and a legacy
// (compatibility) context so that fixed-function GL works.
QSurfaceFormat PixelFormatRequest(TRCOptions options, int colorBits, int stencilBits);

// Creates a context for dc with the request above. The window takes the
// format unless it already has a native surface, whose format then stands.
// The implementation may grant less than asked (depth 24, say); only when no
// context can be had at all does this throw, saying why as far as the
// platform tells. Accumulation and auxiliary buffers cannot be asked for
// here and must be 0; only the main plane (layer 0) exists.
HGLRC CreateRenderingContext(HDC dc, TRCOptions options, int colorBits, int stencilBits,
                             int accumBits, int auxBuffers, int layer);

// A framebuffer request in the terms of CreateRenderingContext.
struct TRCRequest {
    TRCOptions options;
    int colorBits, stencilBits, accumBits, auxBuffers, layer;
};

// What the main window asks for, and the facts probe with it: double-buffered
// RGBA with 32 colour bits, 32 depth bits, no stencil, accumulation or
// auxiliary buffers, main plane.
constexpr TRCRequest kWindowFramebuffer{opDoubleBuffered, 32, 0, 0, 0, 0};

HGLRC CreateRenderingContext(HDC dc, const TRCRequest& request);

// Deletes rc, releasing it first if it is current; throws
// "wglDeleteContext failed" for a context that does not exist.
void DestroyRenderingContext(HGLRC rc);

// Makes rc current on dc; returns whether it is. It is not for a null rc, a
// window without its native surface or whatever else the platform refuses.
// One rule for the callers: creating a context or probing facts fails then
// (EOpenGLException), a frame is skipped.
[[nodiscard]] bool MakeCurrent(HDC dc, HGLRC rc);

// The failure of a context that cannot be made current.
EOpenGLException CannotMakeCurrent();

// Presents the back buffer of dc with the current context; does nothing
// while dc is not exposed (minimised or not yet shown), where there is
// nothing to present to.
void SwapBuffers(HDC dc);

} // namespace OpenGL12
