/*
 * Picks the loader by whether a GLX context is current, and drains at most 32 pending GL errors
 * per call.
 */
#include "CurrentContext.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>

GLEntryPoint GLEntryPointOf(const char* name) {
    if (glXGetCurrentContext())
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    return eglGetProcAddress(name);
}

bool ClearErrors() {
    bool any = false;
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
        any = true;
    return any;
}
