#pragma once
// The facts on an X display through GLX directly, as glxinfo takes them: one
// Xlib connection, the framebuffer configuration the main window gets from
// Qt's GLX integration, and a compatibility context on a window of it that is
// never mapped.

#include "Facts.h"
#include "FactsAssembly.h"
#include "IsolatedProbes.h"

#include <memory>

typedef struct _XDisplay Display;

// GLX on an Xlib connection, used for every request of the facts. Xlib's
// errors of the requests that may fail (a context version the driver does
// not offer, say) are ignored while it lives, not fatal: the calls that made
// them tell of their failure themselves.
class GlxConnection {
  public:
    // GLX on display where the server has it; nullptr otherwise.
    static std::unique_ptr<GlxConnection> On(std::shared_ptr<Display> display);
    ~GlxConnection();
    GlxConnection(const GlxConnection&) = delete;
    GlxConnection& operator=(const GlxConnection&) = delete;

    Display* X() const { return display_.get(); }
    int Screen() const { return screen_; }

  private:
    explicit GlxConnection(std::shared_ptr<Display> display);
    std::shared_ptr<Display> display_;
    int screen_;
};

// The facts through connection: its origin a window of the display (xcb).
// Throws Failure, "Cannot create an OpenGL rendering context: ..." where no
// context can be had. Without a channel, the pages' context's facts alone;
// with it, these are reported through it, and the renderer, the EGL devices,
// the core profile and OpenGL ES are probed and reported in turn.
GLFacts ProbeGlxFacts(const GlxConnection& connection, ProbeChannel* channel = nullptr);

// The device and driver of the GLX context current on screen of display (the
// renderer query, then EGL's devices), each probe reported through channel.
void AddGlxIdentity(Display* display, int screen, GLFacts& facts, ProbeChannel& channel);

// Core and ES contexts through GLX on screen of display, each on a small
// pbuffer of the configuration Qt would give an off-screen surface.
ContextMaker GlxCoreContexts(Display* display, int screen);
ContextMaker GlxEsContexts(Display* display, int screen);
