#pragma once
// Our thin binding between the program and the platform's OpenGL: a
// rendering context with a requested framebuffer on a native window, made
// current and swapped. Failures raise Failure.

#include "FramebufferRequest.h"
#include "GLDriver.h"
#include "Messages.h"

#include <QSurfaceFormat>
#include <memory>

class QOpenGLContext;
class QWindow;

namespace GLBinding {

// The framebuffer asked for (RequestedFramebuffer's bits), with no
// multisampling and a legacy (compatibility) context so that fixed-function
// GL works.
QSurfaceFormat PixelFormatRequest(const FramebufferRequest& request);

// Creates a context for window with the request above. The window takes the
// format unless it already has a native surface, whose format then stands.
// The implementation may grant less than asked (depth 24, say); only when no
// context can be had at all does this throw, saying why as far as the
// platform tells.
std::unique_ptr<QOpenGLContext> CreateRenderingContext(QWindow& window,
                                                       const FramebufferRequest& request);

// Makes context current on window; returns whether it is. It is not for a
// null context, a window without its native surface or whatever else the
// platform refuses. One rule for the callers: creating a context or probing
// facts fails then (CannotMakeCurrent), a frame is skipped.
[[nodiscard]] bool MakeCurrent(QWindow* window, QOpenGLContext* context);

// The failure of a context that cannot be made current.
Failure CannotMakeCurrent();

// Presents the back buffer of window with the current context; does nothing
// while window is not exposed (minimised or not yet shown), where there is
// nothing to present to.
void SwapBuffers(QWindow* window);

} // namespace GLBinding
