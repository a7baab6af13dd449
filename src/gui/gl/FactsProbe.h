#pragma once
// Asks the machine's OpenGL for the facts of the three pages without showing
// anything: a context with the main window's framebuffer request, on a native
// window that is created but never shown.

#include "Facts.h"

// Needs a QGuiApplication; throws EOpenGLException when no context can be had.
GLFacts ProbeFacts();
