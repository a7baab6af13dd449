#pragma once
// The configurations an EGL display offers, and their framebuffer bits.

#include "Facts.h"

#include <EGL/egl.h>
#include <optional>
#include <vector>

// Every configuration of display that matches wanted (an EGL_NONE-ended
// attribute list), in EGL's order; nullopt where EGL refuses to tell (its
// error is then pending for eglGetError).
std::optional<std::vector<EGLConfig>> EglConfigs(EGLDisplay display, const EGLint* wanted);

// One attribute of an EGL configuration; throws where EGL cannot tell it.
EGLint EglConfigAttribute(EGLDisplay display, EGLConfig config, EGLint name);

// The bits of an EGL configuration. EGL names no accumulation or auxiliary
// buffers (they read as 0) and no single buffering: a configuration for
// windows draws to a back buffer; one for pbuffers has one colour buffer.
FramebufferBits EglConfigBits(EGLDisplay display, EGLConfig config, bool forWindows);
