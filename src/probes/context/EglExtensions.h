#pragma once
// What EGL offers beyond its core: client extensions (before any display) and
// a display's own.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <optional>
#include <string>
#include <vector>

bool HasClientExtension(const char* name);
bool HasDisplayExtension(EGLDisplay display, const char* name);

// The devices EGL_EXT_device_enumeration lists; nullopt where EGL cannot
// enumerate them.
std::optional<std::vector<EGLDeviceEXT>> EglDevices();

// An EGL error code by its name ("EGL_NOT_INITIALIZED").
std::string EglErrorName(EGLint error);
