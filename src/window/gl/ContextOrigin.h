#pragma once
// What the current context of a display's window was made from.

#include "Facts.h"

#include <optional>

class QOpenGLContext;

// The window system that Qt's platform shows its windows on: xcb, or wayland
// for each of Qt's Wayland platforms (wayland-egl too); none for a platform
// without windows of a display (offscreen, minimal, ...). Needs a
// QGuiApplication.
std::optional<Platform> WindowSystem();

// The platform Qt runs on, a window surface, the window's framebuffer
// request, double buffering as GL reports it, and the EGL config or GLX
// FBConfig where the platform tells it. context must be current.
FactsOrigin WindowOrigin(QOpenGLContext* context);
