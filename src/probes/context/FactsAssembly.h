#pragma once
// The facts of every way to a context, built in one place: the way gives its
// pages' (compatibility) context, current, and says where it was made from,
// who runs it and how it makes core and ES contexts.

#include "Facts.h"
#include "IsolatedProbes.h"
#include "ProfileProbe.h"

#include <functional>

struct FactsBinding {
    // Where the pages' context, current now, was made from.
    std::function<FactsOrigin()> origin;
    // Adds the device and driver of the current context to facts, each
    // probe of them reported through the channel.
    std::function<void(GLFacts&, ProbeChannel&)> identity;
    // Ends the pages' context before the others are made; empty where it may stay.
    std::function<void()> release;
    ContextMaker core;
    ContextMaker es;
    // Whether the pages' context renders through the X server (GLX's indirect
    // rendering), which some servers answer with no OpenGL at all.
    bool indirect = false;
};

// The pages' facts and their origin from the current context. Without
// a channel, these alone; with it, they are reported through it, and the
// device and driver, the core profile (from the newest version the renderer
// tells, where it does) and OpenGL ES are probed and reported in turn.
// Throws Failure where the context answers no OpenGL version: its other
// answers would be empty, not facts.
GLFacts AssembleFacts(const FactsBinding& binding, ProbeChannel* channel);
