/*
 * Looks one extension name up in the string EGL reports for the client or a display.
 */
#include "EglExtensions.h"

#include "ExtensionString.h"

bool HasClientExtension(const char* name) {
    return HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), name);
}

bool HasDisplayExtension(EGLDisplay display, const char* name) {
    return HasExtension(eglQueryString(display, EGL_EXTENSIONS), name);
}
