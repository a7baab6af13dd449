#pragma once
// The facts without any display server: a context through EGL on Mesa's
// surfaceless platform, or on the device platform where that is missing,
// with a small pbuffer as its surface.

#include "Facts.h"
#include "IsolatedProbes.h"

#include <vector>

// The facts, and their origin, from a desktop OpenGL (compatibility) context
// on a pbuffer made from the configuration closest to the main window's
// framebuffer request. Tries the platforms (surfaceless, device) in order and
// throws Failure, saying what each one answered, when none gives a
// context. Without a channel, the pages' context's facts alone; with it, these
// are reported through it, and the device and driver, the core profile and
// OpenGL ES are probed and reported in turn where they are wanted.
GLFacts ProbeHeadlessFacts(const std::vector<Platform>& platforms, ProbeChannel* channel = nullptr);
