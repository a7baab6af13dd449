#pragma once
// Asks the machine's OpenGL for the facts of the three pages without showing
// anything: a context with the main window's framebuffer request, on a native
// window that is created but never shown.

#include "Facts.h"
#include "IsolatedProbes.h"

// Needs a QGuiApplication; throws EOpenGLException when no context can be had.
// Without further, the pages' context's facts alone; with it, the device and
// driver, the core profile and OpenGL ES as well, each run and reported
// through further where it is wanted.
GLFacts ProbeFacts(ProbeChannel* further = nullptr);
