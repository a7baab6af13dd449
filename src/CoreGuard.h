// Forced into every source of the core library: the units there must need no
// GL, EGL, X, Wayland or window. Including such a header, or naming the main
// window, stops the build at once.
#pragma once
#pragma GCC poison GLenum GLuint GLint EGLDisplay xcb_connection_t wl_display
#pragma GCC poison TForm1 TClientArea TApplication
