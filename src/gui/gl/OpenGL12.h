#pragma once
// Our thin binding between the program and the platform's OpenGL: a
// rendering context with a requested framebuffer on a native window, made
// current, swapped and deleted. Failures raise EOpenGLException.

#include "FramebufferRequest.h"
#include "OpenGLException.h"

#include <QSurfaceFormat>

class QOpenGLContext;
class QWindow;

namespace OpenGL12 {

// The form's `DC` and `RC` keep the names of a device and a rendering context:
// here they are the window a context draws to and Qt's context (null for none).
using HDC = QWindow*;
using HGLRC = QOpenGLContext*;

// Prepares the process for GL work: floating-point exceptions masked, so that
// degenerate views yield infinities and NaNs instead of traps.
void InitOpenGL();

// The framebuffer asked for (RequestedFramebuffer's bits), with no
// multisampling and a legacy (compatibility) context so that fixed-function
// GL works.
QSurfaceFormat PixelFormatRequest(TRCOptions options, int colorBits, int stencilBits);

// Creates a context for dc with the request above. The window takes the
// format unless it already has a native surface, whose format then stands.
// The implementation may grant less than asked (depth 24, say); only when no
// context can be had at all does this throw, saying why as far as the
// platform tells. Accumulation and auxiliary buffers cannot be asked for
// here and must be 0; only the main plane (layer 0) exists.
HGLRC CreateRenderingContext(HDC dc, TRCOptions options, int colorBits, int stencilBits,
                             int accumBits, int auxBuffers, int layer);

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
