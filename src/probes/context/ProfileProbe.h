#pragma once
// The contexts asked for besides the pages' compatibility one: a core
// profile of the highest version granted, asked newest first, and OpenGL ES.
// Each is made, asked and deleted in turn; one that cannot be made is
// nullopt.

#include "Facts.h"

#include <EGL/egl.h>
#include <functional>

// A way to contexts of one kind: makes one of version (major * 10 + minor)
// current, runs ask while it is, and deletes it unless ask says to leave it
// (false) to the process's end; false where that version's context cannot
// be made.
using ContextMaker = std::function<bool(int version, const std::function<bool()>& ask)>;

// Called with the facts a context gave, while it is still current; says
// whether the context is to be deleted.
template <typename Facts> using Answered = std::function<bool(const Facts&)>;

// The facts of the newest core profile make grants, from newest (major * 10 +
// minor; 0 for the newest there is) down, given to answered (where given)
// before their context goes. A driver may answer a core request with a
// compatibility context: that is no core profile.
std::optional<ProfileFacts> CoreProfile(int newest, const ContextMaker& make,
                                        const Answered<ProfileFacts>& answered = {});

// The facts of the newest OpenGL ES context make grants, from newest down.
std::optional<EsFacts> EsProfile(int newest, const ContextMaker& make,
                                 const Answered<EsFacts>& answered = {});

// Core and ES contexts through EGL on an initialised display, made current
// without a surface (EGL_KHR_surfaceless_context). The context current before
// is current again afterwards.
ContextMaker EglCoreContexts(EGLDisplay display);
ContextMaker EglEsContexts(EGLDisplay display);
