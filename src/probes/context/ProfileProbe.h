#pragma once
// The contexts asked for besides the pages' compatibility one: a core
// profile of the highest version granted, asked newest first, and OpenGL ES.
// Each is made, asked and deleted in turn; one that cannot be made is
// nullopt.

#include "Facts.h"

#include <EGL/egl.h>
#include <functional>

// A way to contexts of one kind: makes one of version (major * 10 + minor)
// current, runs ask while it is, and deletes it; false where that version's
// context cannot be made.
using ContextMaker = std::function<bool(int version, const std::function<void()>& ask)>;

// The facts of the newest core profile make grants, from newest (major * 10 +
// minor; 0 for the newest there is) down. A driver may answer a core request
// with a compatibility context: that is no core profile.
std::optional<ProfileFacts> CoreProfile(int newest, const ContextMaker& make);

// The facts of the newest OpenGL ES context make grants, from newest down.
std::optional<EsFacts> EsProfile(int newest, const ContextMaker& make);

// Core and ES contexts through EGL on an initialised display, made current
// without a surface (EGL_KHR_surfaceless_context). The context current before
// is current again afterwards.
ContextMaker EglCoreContexts(EGLDisplay display);
ContextMaker EglEsContexts(EGLDisplay display);
