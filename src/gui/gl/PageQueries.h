#pragma once
// The questions each information page asks the current context, in the
// order the page asks them. Values a query does not write stay 0.

#include "Facts.h"

VersionFacts QueryVersionFacts();
BufferFacts QueryBufferFacts();
MiscFacts QueryMiscFacts();

// Whether the current framebuffer has a back buffer (not a page's question).
bool QueryDoubleBuffered();

// All of them.
GLFacts QueryFacts();
