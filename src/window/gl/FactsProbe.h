#pragma once
// Asks the machine's OpenGL for the facts of the three pages without showing
// anything: a context with the main window's framebuffer request, on a native
// window that is created but never shown.

#include "Facts.h"
#include "IsolatedProbes.h"

// Needs a QGuiApplication; throws Failure when no context can be had.
// Without a channel, the pages' context's facts alone; with it, these are
// reported through it, and the device and driver, the core profile and
// OpenGL ES are probed and reported in turn where they are wanted.
GLFacts ProbeFacts(ProbeChannel* channel = nullptr);
