#pragma once
// The questions each information page asks the current context, in the
// order the page asks them. Values a query does not write stay 0.

#include "Facts.h"

VersionFacts QueryVersionFacts();
BufferFacts QueryBufferFacts();
// The misc page's rows of the limits table.
LimitValues QueryMiscLimits();

// The given rows of the limits table, each left out where its query raises a
// GL error; no error is left pending for the next query.
LimitValues QueryLimits(const std::vector<const LimitRow*>& rows);

// What decides which rows the current context answers.
LimitContext QueryLimitContext();

// Every row of the limits table the current context supports (the rows
// marked for ES in an OpenGL ES context).
LimitValues QuerySupportedLimits();

// The current desktop context's version strings, flags and profile mask, and
// its limits.
ProfileFacts QueryProfileFacts();

// The current OpenGL ES context's version strings, extensions and the rows
// of the limits table marked for ES that it supports.
EsFacts QueryEsFacts();

// Whether the current framebuffer has a back buffer (not a page's question).
bool QueryDoubleBuffered();

// The pages' facts, the compatibility profile's and the limits.
GLFacts QueryFacts();
