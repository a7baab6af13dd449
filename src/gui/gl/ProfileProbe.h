#pragma once
// The contexts asked for besides the pages' compatibility one: a core
// profile of the highest version granted, asked newest first, and OpenGL ES.
// Each is made, asked and deleted in turn; one that cannot be made is
// nullopt. The context current before is current again afterwards.

#include "Facts.h"

#include <EGL/egl.h>

// Through EGL on an initialised display, made current without a surface
// (EGL_KHR_surfaceless_context).
std::optional<ProfileFacts> EglCoreProfile(EGLDisplay display);
std::optional<EsFacts> EglEsProfile(EGLDisplay display);

// Through Qt's platform (GLX on X11), on an off-screen surface; newestCore
// and newestEs (major * 10 + minor) are the versions to start from, where the
// renderer tells them, else 0.
std::optional<ProfileFacts> QtCoreProfile(int newestCore);
std::optional<EsFacts> QtEsProfile(int newestEs);
