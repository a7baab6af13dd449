#pragma once
// What EGL offers beyond its core: client extensions (before any display) and
// a display's own.

#include <EGL/egl.h>

bool HasClientExtension(const char* name);
bool HasDisplayExtension(EGLDisplay display, const char* name);
