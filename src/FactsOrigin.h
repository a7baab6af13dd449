#pragma once
// What the facts were taken from: the platform, the kind of surface, and the
// framebuffer asked for beside the parts of the granted one that the pages do
// not show. Needs no GL.

#include "ConfigChoice.h"

#include <optional>
#include <string>

struct FactsOrigin {
    std::string platform; // xcb, wayland, surfaceless or device
    std::string surface;  // window or pbuffer
    FramebufferBits requested;
    bool doubleBuffered = false; // granted
    std::optional<int> configId; // the EGL config or GLX FBConfig, where the platform tells
};
